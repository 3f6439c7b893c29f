// Random kana strings, each spelled in every way the kana table allows (a
// sample where there are many): the reader reads each spelling back as the
// kana, make writes for it the keys it writes for the kana, and the follower
// takes it on those keys key by key.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/spelling_follower.h"
#include "romaji/kana_table.h"
#include "romaji/kana_romaji.h"
#include "sets/set_source.h"

namespace romaflux {
namespace {

QString FromView(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

struct Random {
  unsigned state = 2146;
  unsigned Next(unsigned below) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % below;
  }
};

// The ways to spell one kana unit. For っ, "D" stands for doubling the next
// spelling's first key and "T" for "t" before "ch"; for ん, "N" for a lone n.
std::vector<QString> WaysOf(const QString& kana) {
  if (kana == u"ー") return {QStringLiteral("-")};
  if (kana == u"ん") return {QStringLiteral("nn"), QStringLiteral("n'"), QStringLiteral("xn"),
                              QStringLiteral("N")};
  if (kana == u"っ") {
    return {QStringLiteral("D"), QStringLiteral("T"), QStringLiteral("xtu"),
            QStringLiteral("ltu"), QStringLiteral("xtsu"), QStringLiteral("ltsu")};
  }
  std::vector<QString> ways;
  const KanaRow* row = FindKanaRow(kana.toStdU16String());
  for (std::u16string_view s : SpellingsOf(*row)) ways.push_back(FromView(s));
  if (kana.size() == 2) {
    const KanaRow* first = FindKanaRow(kana.left(1).toStdU16String());
    const KanaRow* small = FindKanaRow(kana.mid(1).toStdU16String());
    for (std::u16string_view a : SpellingsOf(*first)) {
      for (std::u16string_view b : SpellingsOf(*small)) ways.push_back(FromView(a) + FromView(b));
    }
  }
  return ways;
}

// The keys of one choice of ways, or empty when the choice is not valid in
// its context (a doubling before a vowel, a lone n before a vowel, y or n).
QString Spelled(const std::vector<QString>& chosen) {
  QString keys;
  for (std::size_t i = chosen.size(); i-- > 0;) {
    const QString& way = chosen[i];
    const QChar next = keys.isEmpty() ? QChar() : keys.at(0);
    if (way == u"D") {
      if (next.isNull() || !romaji::IsDoublable(next.unicode())) return {};
      // "www" types no っっ.
      if (next == u'w' && keys.startsWith(u"ww")) return {};
      keys.prepend(next);
    } else if (way == u"T") {
      if (!keys.startsWith(u"ch")) return {};
      keys.prepend(u't');
    } else if (way == u"N") {
      if (!next.isNull() && !romaji::FollowsLoneN(next.unicode())) return {};
      keys.prepend(u'n');
    } else {
      keys.prepend(way);
    }
  }
  return keys;
}

TEST(EverySpelling, ReadsMakesAndFollowsAlike) {
  std::vector<QString> pool = {QStringLiteral(u"ん"), QStringLiteral(u"っ"),
                               QStringLiteral(u"ー")};
  for (const KanaRow& row : KanaRows()) {
    if (!row.Base.empty() && row.Kana != u"ん" && row.Kana != u"っ") pool.push_back(FromView(row.Kana));
  }
  Random random;
  int strings = 0;
  int spellings = 0;
  while (strings < 2000) {
    const unsigned length = 1 + random.Next(4);
    std::vector<QString> units;
    QString kana;
    for (unsigned i = 0; i < length; ++i) {
      units.push_back(pool[random.Next(static_cast<unsigned>(pool.size()))]);
      kana += units.back();
    }
    const auto base = KanaToRomaji(kana, kBaseSpelling);
    if (!base) continue;  // a kana string no set holds (っ at the end ...)
    ++strings;
    std::vector<std::vector<QString>> ways;
    std::size_t combinations = 1;
    for (const QString& unit : units) {
      ways.push_back(WaysOf(unit));
      combinations *= ways.back().size();
    }
    // Every combination, or 40 drawn at random.
    const std::size_t tries = std::min<std::size_t>(combinations, 40);
    for (std::size_t t = 0; t < tries; ++t) {
      std::size_t pick = combinations <= 40 ? t : random.Next(static_cast<unsigned>(combinations));
      std::vector<QString> chosen;
      for (const auto& w : ways) {
        chosen.push_back(w[pick % w.size()]);
        pick /= w.size();
      }
      const QString keys = Spelled(chosen);
      if (keys.isEmpty()) continue;
      ++spellings;
      SCOPED_TRACE(kana.toStdString() + " typed " + keys.toStdString());

      const auto read = ReadKanaUnits(keys);
      ASSERT_TRUE(read.has_value());
      ASSERT_EQ(KanaOf(*read), kana);

      std::vector<Finding> findings;
      const SetSource made =
          ParseSetSource("t\nc\nw\t" + keys.toStdString() + "\nw\tあ\n", &findings);
      ASSERT_FALSE(HasError(findings));
      ASSERT_EQ(made.questions[0].keys, *base);

      SpellingFollower follower;
      ASSERT_TRUE(follower.Start(*base));
      for (const QChar key : keys) ASSERT_TRUE(follower.Accept(key.unicode())) << key.toLatin1();
      // A lone n at the end is ん to make; the game waits for its second n.
      if (!follower.Finished()) {
        ASSERT_TRUE(keys.endsWith(u'n') && chosen.back() == u"N");
        ASSERT_TRUE(follower.Accept(u'n'));
      }
      ASSERT_TRUE(follower.Finished());
    }
  }
  EXPECT_GT(spellings, 30000);
  std::printf("%d kana strings, %d spellings\n", strings, spellings);
}

}  // namespace
}  // namespace romaflux
