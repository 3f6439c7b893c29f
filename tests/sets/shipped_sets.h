// The shipped question sets as the tests find them in the source tree
// (ROMAFLUX_DATA_DIR), and the spelling preferences the tests play them in.
#pragma once

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QDir>
#include <QString>

#include "core/game_state.h"
#include "romaji/kana_romaji.h"

namespace romaflux::testing {

inline std::string ReadData(const QString& name) {
  std::ifstream in((QStringLiteral(ROMAFLUX_DATA_DIR "/") + name).toStdString(), std::ios::binary);
  EXPECT_TRUE(in.good()) << name.toStdString();
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Shipped {
  QString source;  // under data/
  QString file;
  std::size_t minQuestions;
};

// The course's sets, in file name order, which is the order of the course.
inline std::vector<Shipped> CourseSets() {
  std::vector<Shipped> sets;
  const QDir course(QStringLiteral(ROMAFLUX_DATA_DIR "/course"));
  for (const QString& name : course.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
    QString file = name;
    file.replace(QStringLiteral(".txt"), QStringLiteral(".RXW"));
    sets.push_back({QStringLiteral("course/") + name, QStringLiteral("course/") + file, 30});
  }
  return sets;
}

inline std::vector<Shipped> AllSets() {
  std::vector<Shipped> sets = {
      {QStringLiteral("words.txt"), QStringLiteral("Words"), 400},
      {QStringLiteral("food.txt"), QStringLiteral("Food.RXW"), 30},
      {QStringLiteral("travel.txt"), QStringLiteral("Travel.RXW"), 30},
      {QStringLiteral("computer.txt"), QStringLiteral("Computer.RXW"), 30},
  };
  for (const Shipped& s : CourseSets()) sets.push_back(s);
  return sets;
}

// All False, all True, each preference alone either way, and a few mixed
// settings, in an order where every one follows a different one.
inline std::vector<KeyPrefs> PreferenceSettings() {
  std::vector<KeyPrefs> settings = {AllPrefs(kFalse), AllPrefs(kTrue)};
  for (std::size_t i = 0; i < kKeyPrefFields.size(); ++i) {
    KeyPrefs one = AllPrefs(kFalse);
    one.*kKeyPrefFields[i] = kTrue;
    KeyPrefs allBut = AllPrefs(kTrue);
    allBut.*kKeyPrefFields[i] = kFalse;
    settings.push_back(one);
    settings.push_back(allBut);
  }
  unsigned state = 12345;
  for (int n = 0; n < 16; ++n) {
    KeyPrefs mixed;
    for (auto field : kKeyPrefFields) {
      state = state * 1103515245u + 12345u;
      mixed.*field = ToBool16((state >> 16) & 1u);
    }
    settings.push_back(mixed);
  }
  settings.push_back(AllPrefs(kFalse));
  return settings;
}

inline std::string Describe(const KeyPrefs& prefs) {
  std::string text;
  for (auto field : kKeyPrefFields) text += IsTrue(prefs.*field) ? 'T' : 'F';
  return text;
}

}  // namespace romaflux::testing
