#include "sets/spelling_coverage.h"

#include <QStringList>

namespace romaflux {

std::vector<GroupCoverage> SpellingCoverage(const SetSource& source) {
  // The spelling of each group in the base spelling (every preference False).
  static const struct {
    const char* name;
    const char* text;
  } kGroups[] = {{"Shi", "si"},  {"Sha", "sya"}, {"Shu", "syu"}, {"She", "sye"}, {"Sho", "syo"},
                 {"Ji", "zi"},   {"Ja", "zya"},  {"Jyi", "zyi"}, {"Ju", "zyu"},  {"Je", "zye"},
                 {"Jo", "zyo"},  {"Chi", "ti"},  {"Cha", "tya"}, {"Cyi", "tyi"}, {"Chu", "tyu"},
                 {"Che", "tye"}, {"Cho", "tyo"}, {"Tsu", "tu"},  {"Fu", "hu"},   {"Fi", "fyi"},
                 {"Fe", "fye"}};
  static const QStringList kSmall = {"la", "li", "lu", "le", "lo", "lya", "lyu", "lyo"};

  std::vector<GroupCoverage> result;
  for (const auto& g : kGroups) {
    GroupCoverage c{g.name};
    const QString text = QString::fromLatin1(g.text);
    const QString doubled = text.at(0) + text;
    for (const SourceQuestion& q : source.questions) {
      if (q.keepSpelling || !q.keys.contains(text)) continue;
      ++c.questions;
      bool vowel = false;
      for (const char* v : {"a", "i", "u", "e", "o"})
        vowel = vowel || q.keys.contains(QString::fromLatin1(v) + text);
      c.afterVowel += vowel;
      c.afterN += q.keys.contains(QStringLiteral("n") + text);
      c.doubled += q.keys.contains(doubled);
      c.afterLong += q.keys.contains(QStringLiteral("-") + text);
      c.atStart += q.keys.startsWith(text);
    }
    result.push_back(c);
  }
  GroupCoverage small{"XSmall"};
  for (const SourceQuestion& q : source.questions) {
    if (q.keepSpelling) continue;
    bool any = false;
    for (const QString& s : kSmall) any = any || q.keys.contains(s);
    small.questions += any;
  }
  result.push_back(small);
  return result;
}

}  // namespace romaflux
