/*
 * Counts, for each spelling preference, how many questions of a parsed source contain its
 * syllable, and in which surroundings. The search runs on the keys in the base spelling, so
 * ParseSetSource must have filled them; questions typed exactly as written are left out.
 */
#include "sets/spelling_coverage.h"

#include <QStringList>

#include "romaji/kana_table.h"

namespace romaflux {

std::vector<GroupCoverage> SpellingCoverage(const SetSource& source) {
  std::vector<GroupCoverage> result;
  // Each group's syllable in the base spelling (every preference False).
  for (int preference = 0; preference < kXSmallPreference; ++preference) {
    GroupCoverage c{PreferenceName(preference).data()};
    const std::u16string_view base = PreferenceRows(preference).at(0)->Base;
    const QString text = QString::fromUtf16(base.data(), static_cast<qsizetype>(base.size()));
    // The first letter is repeated, as for a small っ: "si" gives "ssi".
    const QString doubled = text.at(0) + text;
    for (const SourceQuestion& q : source.questions) {
      if (q.keepSpelling || !q.keys.contains(text)) continue;
      ++c.questions;
      bool vowel = false;
      for (const char* v : {"a", "i", "u", "e", "o"})
        vowel = vowel || q.keys.contains(QString::fromLatin1(v) + text);
      // A bool adds 0 or 1, so a question counts once here however often the syllable occurs, yet
      // may count under several surroundings.
      c.afterVowel += vowel;
      c.afterN += q.keys.contains(QStringLiteral("n") + text);
      c.doubled += q.keys.contains(doubled);
      c.afterLong += q.keys.contains(QStringLiteral("-") + text);
      c.atStart += q.keys.startsWith(text);
    }
    result.push_back(c);
  }
  GroupCoverage small{PreferenceName(kXSmallPreference).data()};
  for (const SourceQuestion& q : source.questions) {
    if (q.keepSpelling) continue;
    bool any = false;
    // One matching row is enough, and surroundings are not counted for this group.
    for (const KanaRow* row : PreferenceRows(kXSmallPreference)) {
      any = any || q.keys.contains(
                       QString::fromUtf16(row->Base.data(), static_cast<qsizetype>(row->Base.size())));
    }
    small.questions += any;
  }
  result.push_back(small);
  return result;
}

}  // namespace romaflux
