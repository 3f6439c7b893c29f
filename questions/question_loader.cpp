#include "questions/question_loader.h"

#include <cmath>
#include <optional>
#include <utility>

#include "core/cp932.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/number_parse.h"
#include "core/services.h"
#include "questions/key_rewrite.h"

namespace romaflux {

namespace {

std::int16_t ReadUpper(QStringView countLine) {
  const std::optional<double> count = ParseDecimal(countLine);
  if (!count) throw RuntimeError(ErrorNumber::kTypeMismatch);
  const double whole = std::floor(*count);
  // More than 32767 questions would overrun the 16-bit question index, so a
  // larger count is an overflow at once rather than after reading them all.
  const auto count16 = CheckedNarrow<std::int16_t>(whole);
  const auto upper = CheckedNarrow<std::int16_t>(count16 - 1);
  if (upper <= 0) throw RuntimeError(ErrorNumber::kTypeMismatch);
  return upper;
}

struct NumberLine {
  std::int16_t Number = 0;
  bool Marked = false;
};

NumberLine ReadNumberLine(QStringView line) {
  NumberLine result;
  if (!line.isEmpty() && line.back() == QLatin1Char('E')) {
    result.Marked = true;
    line.chop(1);
  }
  const std::optional<double> value = ParseDecimal(line);
  if (!value) throw RuntimeError(ErrorNumber::kTypeMismatch);
  result.Number = CheckedNarrow<std::int16_t>(RoundHalfEven(*value));
  return result;
}

// Turns the busy cursor off again if the load fails, so the error report
// that ends the program is not shown under an hourglass.
class BusyCursor {
 public:
  explicit BusyCursor(Services& services) : services_(services) { services_.SetBusyCursor(true); }
  ~BusyCursor() {
    if (on_) services_.SetBusyCursor(false);
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

  void Off() {
    services_.SetBusyCursor(false);
    on_ = false;
  }

 private:
  Services& services_;
  bool on_ = true;
};

void LoadOnce(GameState& game, const QString& setPath, Services& services, LoadWindow& window) {
  BusyCursor busy(services);
  const std::string bytes = ReadFileBytes(setPath);
  window.SetCaption(window.Caption() + kLoadingSuffix.toString());

  // Parsed aside and put in place whole: a failed load leaves the previous
  // set intact, and events run during the load never see a half-read one.
  QuestionSet set = ParseQuestionFile(bytes, [&services] { services.ProcessEvents(); });
  game.Set = std::move(set);

  ApplyKeyPrefs(game);
  busy.Off();
  window.SetCaption(kSelModeCaption.toString());
}

// Loads requested while one runs; the program has one UI thread.
struct LoadQueue {
  bool Running = false;
  std::optional<QString> Pending;
};

LoadQueue& Queue() {
  static LoadQueue queue;
  return queue;
}

}  // namespace

QuestionSet ParseQuestionSet(QStringView text, const std::function<void()>& beforeEachQuestion) {
  LineReader reader(text, LineEnds::kCr);
  QuestionSet set;
  set.QuestionTitle = reader.ReadLine();
  set.QuestionComment = reader.ReadLine();
  const std::int16_t upper = ReadUpper(reader.ReadLine());
  set.Questions.resize(static_cast<size_t>(upper) + 1);
  for (int i = 0; i <= upper; ++i) {
    if (beforeEachQuestion) beforeEachQuestion();
    QuestionEntry& question = set.Questions[static_cast<size_t>(i)];
    const NumberLine number = ReadNumberLine(reader.ReadLine());
    if (number.Marked) question.NoRewrite = kTrue;
    if (number.Number - 1 != i) throw RuntimeError(ErrorNumber::kInputPastEnd);
    question.Word = reader.ReadLine();
    question.Keys = reader.ReadLine();
  }
  return set;
}

QuestionSet ParseQuestionFile(std::string_view bytes,
                              const std::function<void()>& beforeEachQuestion) {
  return ParseQuestionSet(DecodeCp932(bytes), beforeEachQuestion);
}

std::int16_t LoadQuestion(GameState& game, const QString& setPath, Services& services,
                          LoadWindow& window) {
  LoadQueue& queue = Queue();
  if (queue.Running) {
    queue.Pending = setPath;
    return 0;
  }
  queue.Running = true;
  struct Done {
    LoadQueue& queue;
    ~Done() {
      queue.Running = false;
      queue.Pending.reset();
    }
  } done{queue};

  LoadOnce(game, setPath, services, window);
  while (queue.Pending) {
    const QString next = std::move(*queue.Pending);
    queue.Pending.reset();
    LoadOnce(game, next, services, window);
  }
  return 0;
}

}  // namespace romaflux
