// Runs a program as an ordinary player would: as the unprivileged user
// nobody (root ignores file modes), from a program folder it cannot write,
// with a home of its own, on the offscreen platform. POSIX only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <QString>
#include <QStringList>

#include "tests/support/temp_folder.h"

namespace romaflux::testing {

// Why runs as another user are impossible here (not root, no setpriv), or
// empty when they are possible.
std::string PlayerRunUnavailable();

// A home folder owned by nobody; its data folder is where the game keeps a
// player's files when its program folder is read only.
class PlayerHome {
 public:
  PlayerHome();
  QString Path() const { return home_.Path(); }
  QString DataHome() const;         // XDG_DATA_HOME
  QString GameFolder() const;       // DataHome()/romaflux
  std::string Read(const QString& name) const;  // a file of GameFolder()
  QStringList GameFiles() const;    // every entry of GameFolder(), sorted

 private:
  TempFolder home_;
};

// Every file and folder below a folder with its size and modification time,
// to show that nothing was written there.
std::map<QString, QString> Snapshot(const QString& folder);

// Lets nobody read and enter a folder and everything in it, without owning it.
void OpenForReading(const QString& folder);
// Gives nobody a folder and everything in it.
void GiveToNobody(const QString& folder);

struct PlayerOutcome {
  int status = -1;  // -1 when it did not end by itself in time, -2 when it crashed
  QString out;
  QString error;
};

// Runs program as nobody with home. With stopWhen, the program is ended by
// SIGTERM as soon as stopWhen() holds (looked at every 20 ms, for at most
// 30 s); without, it must end by itself.
PlayerOutcome RunAsPlayer(const QString& program, const QStringList& arguments,
                          const PlayerHome& home, const std::function<bool()>& stopWhen = {});

}  // namespace romaflux::testing
