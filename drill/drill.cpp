#include "drill/drill.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "core/cp932.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/spelling_follower.h"
#include "questions/question_loader.h"
#include "questions/question_writer.h"
#include "questions/set_list.h"
#include "questions/syllable_drill.h"
#include "stats/kana_weakness.h"

namespace romaflux {

namespace {

// A drill is about a kilobyte; a larger file of that name is the player's.
constexpr qint64 kMostDrillBytes = 64 * 1024;
// Ordinary words of at most this many units dilute the targets least.
constexpr qsizetype kShortWordUnits = 4;

// One line for stderr, in English as stderr is: the numbered report and what
// failed on which file.
QString FileFailureLine(const QFileDevice& file, int savedErrno, const QString& what) {
  return RuntimeErrorReport(FileFailureNumber(file, savedErrno)) + QStringLiteral(": ") +
         ErrorPlaceLine(FilePlace(file.fileName(), PlaceText{what, {}}));
}

// Empty text is refused, so IsGameDrill rejects a comment with nothing before its ending or with
// two separators in a row: "っ・・ふ" splits into three pieces, the middle one empty.
bool IsKanaText(QStringView text) {
  if (text.isEmpty()) return false;
  return std::all_of(text.begin(), text.end(), [](QChar c) {
    // Hiragana and katakana with ー, but not the separator ・.
    return c.unicode() >= 0x3041 && c.unicode() <= 0x30FF && c != kDrillTargetSeparator[0];
  });
}

// The course's sets, in their order: 01- to 20-.
QStringList CourseSetNames(const QString& programFolder) {
  QStringList names;
  const QStringList all =
      QDir(programFolder).entryList({QStringLiteral("*.RXW")}, QDir::Files, QDir::Name);
  for (const QString& name : all) {
    if (CoursePlace(name)) names.append(name);
  }
  return names;
}

// The set at path as the game parses it, or false when it does not load.
bool ReadShippedSet(const QString& path, QuestionSet* set) {
  // A shipped set that fails to load is left out of the drill rather than
  // ending the game after a session; the game reports it when it is played.
  try {
    *set = ParseQuestionFile(ReadFileBytes(path), QFileInfo(path).fileName());
  } catch (const RuntimeError&) {
    return false;
  }
  return true;
}

// What a file at the drill's path is. A file that cannot be read is left
// alone, with *failure saying why.
enum class DrillFile { kNone, kGames, kPlayers, kUnreadable };

DrillFile FindDrillFile(const QString& path, QString* failure) {
  if (!QFileInfo::exists(path)) return DrillFile::kNone;
  if (!IsPlainFile(path)) return DrillFile::kPlayers;
  QFile old(path);
  errno = 0;
  if (!old.open(QIODevice::ReadOnly)) {
    *failure = FileFailureLine(old, errno, QStringLiteral("the file could not be opened"));
    return DrillFile::kUnreadable;
  }
  const QByteArray bytes = old.read(kMostDrillBytes + 1);
  if (old.error() != QFileDevice::NoError) {
    *failure = FileFailureLine(old, errno, QStringLiteral("the file could not be read"));
    return DrillFile::kUnreadable;
  }
  const bool games =
      bytes.size() <= kMostDrillBytes &&
      IsGameDrill(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  return games ? DrillFile::kGames : DrillFile::kPlayers;
}

}  // namespace

std::vector<DrillWord> ShippedDrillWords(const QString& programFolder, WordsKana* inWords) {
  std::vector<DrillWord> words;
  QStringList names;
  if (IsPlainFile(JoinPath(programFolder, QStringLiteral("Words")))) {
    names.append(QStringLiteral("Words"));
  }
  names += CourseSetNames(programFolder);

  QSet<QString> seen;
  for (const QString& name : names) {
    QuestionSet set;
    if (!ReadShippedSet(JoinPath(programFolder, name), &set)) continue;
    for (const QuestionEntry& question : set.Questions) {
      if (IsTrue(question.NoRewrite)) continue;
      const std::optional<std::vector<KanaUnit>> units = ReadKanaUnits(question.Keys);
      if (inWords != nullptr && name == QStringLiteral("Words") && units) {
        for (const KanaUnit& unit : *units) {
          if (unit.Literal) continue;
          ++inWords->Units[unit.Kana];
          ++inWords->Total;
        }
      }
      if (seen.contains(question.Word)) continue;
      if (!units || units->size() < 2 || IsSyllableDrill(question.Word, *units)) continue;
      DrillWord word{question, {}};
      bool literal = false;
      for (const KanaUnit& unit : *units) {
        literal = literal || unit.Literal;
        word.Kana.append(unit.Kana);
      }
      if (literal) continue;
      seen.insert(question.Word);
      words.push_back(std::move(word));
    }
  }
  return words;
}

QStringList DrillTargets(const KanaWeakness& weakness, const std::vector<DrillWord>& words) {
  // Only units some word holds can be drilled.
  QSet<QString> drillable;
  for (const DrillWord& word : words) {
    for (const QString& kana : word.Kana) drillable.insert(kana);
  }
  QStringList targets;
  for (const KanaFigure& kana : weakness.Weak) {
    if (targets.size() == kDrillTargets) break;
    if (drillable.contains(kana.Kana)) targets.append(kana.Kana);
  }
  return targets;
}

double WordsKana::Share(const QString& kana) const {
  const auto found = Units.find(kana);
  if (Total == 0 || found == Units.end()) return 0.0;
  return static_cast<double>(found->second) / static_cast<double>(Total);
}

namespace {

// Picks the words of a drill for targets, by index into words.
class WordPicker {
 public:
  WordPicker(const std::vector<DrillWord>& words, const WordsKana& inWords,
             const QStringList& targets, std::mt19937& random)
      : words_(words),
        inWords_(inWords),
        targets_(targets),
        count_(words.size()),
        targetCount_(static_cast<std::size_t>(targets.size())),
        lot_(count_),
        held_(targetCount_, std::vector<qsizetype>(count_, 0)),
        targetUnits_(count_, 0),
        holding_(targetCount_),
        taken_(count_, false),
        next_(targetCount_, 0),
        unitsOf_(targetCount_, 0) {
    for (std::uint32_t& l : lot_) l = static_cast<std::uint32_t>(random());
    for (std::size_t t = 0; t < targetCount_; ++t) {
      for (std::size_t i = 0; i < count_; ++i) {
        held_[t][i] = words[i].Kana.count(targets[static_cast<qsizetype>(t)]);
        targetUnits_[i] += held_[t][i];
      }
    }
    for (std::size_t t = 0; t < targetCount_; ++t) SortHolding(t);
  }

  // Each target's best word first, weakest first; then always a word of the
  // target furthest below its goal, its share in the drill over its share in
  // Words, so that a kana common in Words gets the words it needs.
  void TakeTargetWords(std::size_t want) {
    for (std::size_t t = 0; t < targetCount_ && chosen_.size() < want; ++t) {
      if (unitsOf_[t] == 0) TakeNextOf(t);
    }
    std::vector<bool> spent(targetCount_, false);
    while (chosen_.size() < want) {
      const std::size_t lowest = FurthestBelow(spent);
      if (lowest == targetCount_) break;
      if (!TakeNextOf(lowest)) spent[lowest] = true;
    }
  }

  // Words without a target, the short ones first, up to a whole drill.
  void TakeOrdinaryWords() {
    std::vector<std::size_t> ordinary;
    for (std::size_t i = 0; i < count_; ++i) {
      if (targetUnits_[i] == 0) ordinary.push_back(i);
    }
    std::sort(ordinary.begin(), ordinary.end(), [&](std::size_t a, std::size_t b) {
      const bool longA = words_[a].Kana.size() > kShortWordUnits;
      const bool longB = words_[b].Kana.size() > kShortWordUnits;
      if (longA != longB) return longB;
      return lot_[a] < lot_[b];
    });
    for (std::size_t i : ordinary) {
      if (chosen_.size() >= static_cast<std::size_t>(kDrillQuestions)) break;
      Take(i);
    }
  }

  const std::vector<std::size_t>& Chosen() const { return chosen_; }

 private:
  // The target's words, the highest share of that target first (compared
  // exactly, by cross products), then of all targets, then by lot.
  void SortHolding(std::size_t t) {
    for (std::size_t i = 0; i < count_; ++i) {
      if (held_[t][i] > 0) holding_[t].push_back(i);
    }
    const auto denser = [&](std::size_t a, std::size_t b) {
      const qsizetype sizeA = words_[a].Kana.size();
      const qsizetype sizeB = words_[b].Kana.size();
      const qsizetype own = held_[t][a] * sizeB - held_[t][b] * sizeA;
      if (own != 0) return own > 0;
      const qsizetype all = targetUnits_[a] * sizeB - targetUnits_[b] * sizeA;
      if (all != 0) return all > 0;
      return lot_[a] < lot_[b];
    };
    std::sort(holding_[t].begin(), holding_[t].end(), denser);
  }

  std::size_t FurthestBelow(const std::vector<bool>& spent) const {
    std::size_t lowest = targetCount_;
    double lowestRatio = 0;
    for (std::size_t t = 0; t < targetCount_; ++t) {
      if (spent[t]) continue;
      const double share = inWords_.Share(targets_[static_cast<qsizetype>(t)]);
      const double ratio = share > 0 && units_ > 0 ? static_cast<double>(unitsOf_[t]) /
                                                         static_cast<double>(units_) / share
                                                   : std::numeric_limits<double>::max();
      if (lowest == targetCount_ || ratio < lowestRatio) {
        lowest = t;
        lowestRatio = ratio;
      }
    }
    return lowest;
  }

  void Take(std::size_t i) {
    taken_[i] = true;
    chosen_.push_back(i);
    units_ += words_[i].Kana.size();
    for (std::size_t t = 0; t < targetCount_; ++t) unitsOf_[t] += held_[t][i];
  }

  bool TakeNextOf(std::size_t t) {
    while (next_[t] < holding_[t].size() && taken_[holding_[t][next_[t]]]) ++next_[t];
    if (next_[t] == holding_[t].size()) return false;
    Take(holding_[t][next_[t]++]);
    return true;
  }

  const std::vector<DrillWord>& words_;
  const WordsKana& inWords_;
  const QStringList& targets_;
  std::size_t count_;
  std::size_t targetCount_;
  std::vector<std::uint32_t> lot_;
  std::vector<std::vector<qsizetype>> held_;  // how often each target stands in each word
  std::vector<qsizetype> targetUnits_;
  std::vector<std::vector<std::size_t>> holding_;
  std::vector<bool> taken_;
  std::vector<std::size_t> chosen_;
  std::vector<std::size_t> next_;
  std::vector<qsizetype> unitsOf_;
  qsizetype units_ = 0;
};

std::vector<std::size_t> ChooseWords(const std::vector<DrillWord>& words, const WordsKana& inWords,
                                     const QStringList& targets, std::mt19937& random) {
  WordPicker picker(words, inWords, targets, random);
  picker.TakeTargetWords(kDrillQuestions - kDrillOrdinaryWords);
  picker.TakeOrdinaryWords();
  // Too few ordinary words: more target words instead.
  picker.TakeTargetWords(kDrillQuestions);
  return picker.Chosen();
}

// Whether every target makes up at least kDrillShareFactor times its share
// of the kana units of Words among the units of the chosen words.
bool ReachesShares(const std::vector<DrillWord>& words, const std::vector<std::size_t>& chosen,
                   const WordsKana& inWords, const QStringList& targets) {
  qsizetype units = 0;
  for (std::size_t i : chosen) units += words[i].Kana.size();
  return std::all_of(targets.begin(), targets.end(), [&](const QString& target) {
    qsizetype held = 0;
    for (std::size_t i : chosen) held += words[i].Kana.count(target);
    return held > 0 && static_cast<double>(held) >=
                           kDrillShareFactor * inWords.Share(target) * static_cast<double>(units);
  });
}

}  // namespace

QuestionSet MakeDrillSet(const std::vector<DrillWord>& words, const WordsKana& inWords,
                         QStringList* targets, std::uint32_t seed) {
  // mt19937's sequence is the same everywhere; the library's distributions
  // and shuffle are not, so the picks below use its raw numbers.
  std::vector<std::size_t> chosen;
  std::mt19937 random;
  // The least weak target goes first while the others cannot reach their goal.
  for (; !targets->isEmpty(); targets->removeLast()) {
    random.seed(seed);
    chosen = ChooseWords(words, inWords, *targets, random);
    if (ReachesShares(words, chosen, inWords, *targets)) break;
  }
  QuestionSet set;
  set.QuestionTitle = kDrillTitle.toString();
  set.QuestionComment = DrillComment(*targets);
  if (targets->isEmpty()) return set;
  for (std::size_t i = chosen.size(); i > 1; --i) {
    std::swap(chosen[i - 1], chosen[random() % i]);
  }
  for (std::size_t i : chosen) set.Questions.push_back(words[i].Question);
  return set;
}

// IsGameDrill takes this text apart again; a change of form here without one there would make the
// game treat its own drills as the player's.
QString DrillComment(const QStringList& targets) {
  return targets.join(kDrillTargetSeparator) + kDrillCommentEnd.toString();
}

bool IsGameDrill(std::string_view bytes) {
  const QString text = DecodeCp932(bytes);
  LineReader lines(text, LineEnds::kCr);
  if (lines.AtEnd() || lines.ReadLine() != kDrillTitle || lines.AtEnd()) return false;
  const QString comment = lines.ReadLine();
  if (!comment.endsWith(kDrillCommentEnd)) return false;
  const QStringList targets =
      comment.chopped(kDrillCommentEnd.size()).split(kDrillTargetSeparator.toString());
  // Lowering kDrillTargets would disown existing drills: with a limit of 3, a file naming five
  // targets would no longer be recognised or replaced.
  return targets.size() <= kDrillTargets && std::all_of(targets.begin(), targets.end(), IsKanaText);
}

DrillUpdate UpdateDrill(const HistoryReader& history, const QString& programFolder,
                        const QString& dataFolder) {
  DrillUpdate update;
  const HistoryAnswer<std::int64_t> newest = history.NewestSessionId();
  const HistoryAnswer<std::vector<KanaSum>> kana = history.KanaSums(WeaknessSessions(std::nullopt));
  if (!newest.Readable() || !kana.Readable()) {
    update.Failure = QStringLiteral("the history could not be read: %1")
                         .arg(newest.Readable() ? kana.Failure : newest.Failure);
    return update;
  }
  // Weak kana read from part of the rows would be no one's: the old drill stays.
  if (kana.LeftOut > 0) {
    update.Failure =
        QStringLiteral("%1 was not written: %2 kana rows of the history cannot be read")
            .arg(kDrillFileName)
            .arg(kana.LeftOut);
    return update;
  }
  const KanaWeakness weakness = RankKana(*kana.Value);
  update.Counted = weakness.AnyCounted;
  update.AnyWeak = !weakness.Weak.empty();
  WordsKana inWords;
  const std::vector<DrillWord> words = ShippedDrillWords(programFolder, &inWords);
  update.Targets = DrillTargets(weakness, words);
  if (update.Targets.isEmpty()) return update;

  const QString path = JoinPath(dataFolder, kDrillFileName.toString());
  const DrillFile found = FindDrillFile(path, &update.Failure);
  if (found != DrillFile::kNone && found != DrillFile::kGames) return update;

  const QuestionSet set =
      MakeDrillSet(words, inWords, &update.Targets, static_cast<std::uint32_t>(*newest.Value));
  if (update.Targets.isEmpty()) return update;
  if (set.Questions.size() < 2) {
    update.Failure = QStringLiteral("%1 was not written: the shipped sets hold too few words")
                         .arg(kDrillFileName);
    return update;
  }
  const std::string bytes = QuestionFileBytes(set);
  if (const std::optional<RuntimeError> failed = WriteFileWhole(path, bytes)) {
    update.Failure = RuntimeErrorReport(failed->Number()) + QStringLiteral(": ") +
                     ErrorPlaceLine(failed->Place());
    return update;
  }
  update.Written = true;
  return update;
}

bool RemoveGameDrill(const QString& dataFolder, QString* failure) {
  failure->clear();
  const QString path = JoinPath(dataFolder, kDrillFileName.toString());
  if (FindDrillFile(path, failure) != DrillFile::kGames) return failure->isEmpty();
  QFile file(path);
  errno = 0;
  if (!file.remove()) {
    *failure = FileFailureLine(file, errno, QStringLiteral("the drill could not be removed"));
    return false;
  }
  return true;
}

}  // namespace romaflux
