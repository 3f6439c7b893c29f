/*
 * Prepares folders for another user, runs a program as that user and reports how it ended.
 * PlayerHome hands its temporary folder to nobody, and RunAsPlayer points the program's home and
 * data variables into it. Snapshot, OpenForReading and GiveToNobody share one walk over a folder
 * tree. Changing owners and users needs root, so callers ask PlayerRunUnavailable first.
 */
#include "tests/support/player_run.h"

#include <stdexcept>

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "tests/support/helper_process.h"

namespace romaflux::testing {

namespace {

// Serves as both user and group id, and has to match the user that NobodyPrefix switches to.
constexpr unsigned kNobody = 65534;

template <typename Visit>
void ForEachBelow(const QString& folder, Visit visit) {
  // The folder itself is visited first, then what lies below, hidden entries included. Links to
  // folders are visited but not followed.
  visit(folder);
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) visit(it.next());
}

}  // namespace

std::string PlayerRunUnavailable() {
#ifdef _WIN32
  return "POSIX only";
#else
  if (geteuid() != 0) return "needs root to run as another user";
  if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) return "no setpriv";
  return {};
#endif
}

PlayerHome::PlayerHome() {
  // Only what exists now changes owner; files a test adds later need GiveToNobody again.
  GiveToNobody(home_.Path());
}

QString PlayerHome::DataHome() const {
  return home_.File(QStringLiteral("data"));
}

QString PlayerHome::GameFolder() const {
  return DataHome() + QStringLiteral("/romaflux");
}

std::string PlayerHome::Read(const QString& name) const {
  QFile file(GameFolder() + QLatin1Char('/') + name);
  // An empty file gives an empty string, which keeps it apart from one that cannot be opened.
  if (!file.open(QIODevice::ReadOnly)) return "(missing)";
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QStringList PlayerHome::GameFiles() const {
  return QDir(GameFolder())
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                 QDir::Name);
}

std::map<QString, QString> Snapshot(const QString& folder) {
  std::map<QString, QString> entries;
  // The folder itself is listed as ".", and its modification time also changes when an entry is
  // created or removed directly in it.
  ForEachBelow(folder, [&](const QString& path) {
    const QFileInfo info(path);
    entries[QDir(folder).relativeFilePath(path)] =
        QStringLiteral("%1 %2").arg(info.size()).arg(
            info.lastModified().toMSecsSinceEpoch());
  });
  return entries;
}

void OpenForReading(const QString& folder) {
  ForEachBelow(folder, [](const QString& path) {
    // Bits are only added: a file of mode 0600 becomes 0644 and a folder of 0700 becomes 0755.
    // Folders above this one are untouched and must already let others through.
    QFile::Permissions permissions = QFile::permissions(path) | QFile::ReadOwner |
                                     QFile::ReadGroup | QFile::ReadOther;
    if (QFileInfo(path).isDir()) {
      permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    }
    QFile::setPermissions(path, permissions);
  });
}

void GiveToNobody(const QString& folder) {
#ifndef _WIN32
  ForEachBelow(folder, [](const QString& path) {
    // lchown changes a link itself, so a link that leads out of the folder does not give away its
    // target.
    if (lchown(QFile::encodeName(path).constData(), kNobody, kNobody) != 0) {
      throw std::runtime_error("chown " + path.toStdString());
    }
  });
#endif
}

PlayerOutcome RunAsPlayer(const QString& program, const QStringList& arguments,
                          const PlayerHome& home, const std::function<bool()>& stopWhen) {
  // Built up from empty, so the tester's own home and Qt settings do not reach the program.
  QProcessEnvironment env;
  env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
  env.insert(QStringLiteral("HOME"), home.Path());
  env.insert(QStringLiteral("XDG_DATA_HOME"), home.DataHome());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.Path() + QStringLiteral("/config"));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home.Path() + QStringLiteral("/cache"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.Path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    const QString key = QString::fromLatin1(name);
    const QString value = QProcessEnvironment::systemEnvironment().value(key);
    if (!value.isEmpty()) env.insert(key, value);
  }
  QProcess process;
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(home.Path());
  QStringList all;
  for (const std::string& part : NobodyPrefix()) all << QString::fromStdString(part);
  // QProcess takes the program apart from its arguments, so the prefix must hold at least one
  // word.
  const QString runner = all.takeFirst();
  all << program << arguments;
  process.start(runner, all);
  PlayerOutcome outcome;
  if (!process.waitForStarted(30000)) {
    outcome.error = QStringLiteral("did not start");
    return outcome;
  }
  bool stopped = false;
  bool ended = false;
  if (stopWhen) {
    const QDeadlineTimer deadline(30000);
    while (process.state() == QProcess::Running && !deadline.hasExpired()) {
      if (stopWhen()) {
        process.terminate();
        stopped = true;
        break;
      }
      // Serves as the pause between looks, yet returns early when the program ends.
      process.waitForFinished(20);
    }
    // waitForFinished() is false for a process already finished, so one that
    // ended by itself is told by its state. One still running unasked waits
    // for something that never comes.
    ended = stopped ? process.waitForFinished(30000) : process.state() == QProcess::NotRunning;
  } else {
    ended = process.waitForFinished(30000);
  }
  if (!ended) {
    process.kill();
    process.waitForFinished();
  }
  outcome.out = QString::fromUtf8(process.readAllStandardOutput());
  outcome.error = QString::fromUtf8(process.readAllStandardError());
  // The order matters. A program killed above or ended by SIGTERM also counts as a crash exit, so
  // both cases must be settled before exitStatus is asked.
  if (!ended) {
    outcome.status = -1;
  } else if (stopped) {
    outcome.status = 0;  // ended by us, as asked
  } else if (process.exitStatus() != QProcess::NormalExit) {
    outcome.status = -2;
  } else {
    outcome.status = process.exitCode();
  }
  return outcome;
}

}  // namespace romaflux::testing
