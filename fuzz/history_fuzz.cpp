// History.sqlite and its -wal from fuzzed bytes, read as the game reads
// them: the opening and its check, the statistics window's figures, the
// CSV, the drill's recent kana, then one recording (which checks every page
// and sets a damaged file aside). Whatever the bytes, nothing throws,
// crashes or reads out of bounds, and a figure read is never negative.
//
// The input is the file (up to a backslash and another byte; a doubled
// backslash is one), then the -wal, and last a byte that says whether the
// -wal is written, whether a session is recorded, which sessions the
// figures cover and whether the CSV is made. The seeds in
// fuzz/corpus/history are made by fuzz/history_seeds.py.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include "core/files.h"
#include "core/services.h"
#include "core/session_log.h"
#include "drill/drill.h"
#include "fuzz/fuzz_support.h"
#include "history/history.h"
#include "stats/kana_weakness.h"
#include "stats/sessions_csv.h"
#include "stats/stats_figures.h"

namespace {

using romaflux::fuzz::Check;

// Only the clock is asked of the services here.
class QuietServices final : public romaflux::Services {
 public:
  romaflux::MsgAnswer MessageBox(const QString&, romaflux::MsgButtons,
                                 romaflux::MsgIcon) override {
    romaflux::fuzz::Fail("the history showed a box itself");
  }
  std::unique_ptr<romaflux::Timer> CreateTimer(int, std::function<void()>) override {
    return nullptr;
  }
  std::uint32_t TickCount() override { return 0; }
  QDateTime CurrentUtc() override {
    return QDateTime(QDate(2026, 12, 20), QTime(10, 0), Qt::UTC);
  }
  void Randomize() override {}
  double Rnd() override { return 0; }
  void Beep() override {}
  void ProcessEvents() override {}
  void SetBusyCursor(bool) override {}
  QString ProgramFolder() override { return romaflux::fuzz::FuzzFolder(); }
  QString DataFolder() override { return romaflux::fuzz::FuzzFolder(); }
  QString PlayerFolder() override { return {}; }
  [[noreturn]] void EndProgram(int) override { romaflux::fuzz::Fail("the history ended the game"); }
};

romaflux::SessionRecord Record() {
  romaflux::SessionRecord record;
  record.Started = QDateTime(QDate(2026, 12, 20), QTime(9, 30), Qt::UTC);
  record.SetTitle = QStringLiteral("Words");
  record.Typed = 3;
  record.Correct = 2;
  record.Seconds = 60;
  record.Keys = {{QStringLiteral("k"), 2, 1, 200}};
  record.Kana = {{QStringLiteral(u"か"), 1, 1, 300}};
  return record;
}

void ReadFigures(const romaflux::HistoryReader& reader, std::uint8_t how) {
  using romaflux::SessionFilter;
  {
    const SessionFilter filter =
        (how & 4u) != 0 ? SessionFilter::OneSet("Words") : SessionFilter::AllSets();
    const romaflux::SessionFigures sessions = romaflux::ReadSessionFigures(reader, filter, 9 * 3600);
    if (sessions.Readable) {
      const romaflux::StatsTotals& totals = sessions.Totals;
      Check(totals.Sessions >= 0 && totals.KeysTyped >= 0 && totals.Days >= 0,
            "a negative total");
      Check(std::isfinite(totals.Seconds) && totals.Seconds >= 0, "a time out of range");
      for (const romaflux::ProgressPoint& point : sessions.Progress) {
        Check(std::isfinite(point.KeysPerMinute) && point.KeysPerMinute >= 0,
              "a speed out of range");
      }
    }
    const romaflux::RowFigures rows = romaflux::ReadRowFigures(reader, filter);
    if (rows.Readable) {
      for (const romaflux::KeyFigure& key : rows.Keys) {
        Check(key.Count.Presses >= 0 && key.Count.Misses >= 0, "a negative key count");
      }
      for (const romaflux::KanaFigure& kana : rows.Slowest) {
        Check(kana.Typed > 0 && kana.Missed >= 0 && std::isfinite(kana.MeanMs) && kana.MeanMs >= 0,
              "a kana figure out of range");
      }
    }
  }
  romaflux::ReadSetTitles(reader);
  if ((how & 8u) != 0) romaflux::SessionsCsv(reader);
  // The drill's own reading; with no shipped words in the folder it has no
  // targets and writes nothing.
  const romaflux::DrillUpdate drill =
      romaflux::UpdateDrill(reader, romaflux::fuzz::FuzzFolder(), romaflux::fuzz::FuzzFolder());
  Check(!drill.Written, "a drill was written without words");
  // The weakness rule over the newest sessions, as the drill and the window use it.
  const romaflux::HistoryAnswer<std::vector<romaflux::KanaSum>> kana =
      reader.KanaSums(romaflux::WeaknessSessions(std::nullopt));
  if (kana.Readable()) {
    for (const romaflux::KanaFigure& unit : romaflux::RankKana(*kana.Value).Weak) {
      Check(std::isfinite(unit.Weakness) && std::isfinite(unit.MeanMs), "a weakness out of range");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Qt finds its SQL driver through the application.
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto how = input.ConsumeIntegral<std::uint8_t>();
  const std::string file = input.ConsumeRandomLengthString(64 * 1024);
  std::string wal = input.ConsumeRemainingBytesAsString();
  const QString folder = romaflux::JoinPath(romaflux::fuzz::FuzzFolder(), QStringLiteral("h"));
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  const QString path = romaflux::JoinPath(folder, QStringLiteral("History.sqlite"));
  romaflux::fuzz::WriteBytes(path, file);
  if ((how & 1u) != 0) romaflux::fuzz::WriteBytes(path + QStringLiteral("-wal"), wal);

  QuietServices services;
  {
    romaflux::History history(services, folder);
    history.SetNoticeListener([](const romaflux::HistoryNotice&) {});
    if (history.Open()) ReadFigures(history.Reader(), how);
    if ((how & 2u) != 0) {
      const bool recorded = history.Record(Record());
      Check(recorded == history.LastFailure().None(), "a recording's failure was not said");
    }
  }
  return 0;
}
