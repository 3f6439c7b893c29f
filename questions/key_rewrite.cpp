#include "questions/key_rewrite.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace romaflux {

namespace {

struct Spelling {
  Bool16 KeyPrefs::*Field;
  const char16_t* WhenFalse;
  const char16_t* WhenTrue;
};

// The 21 syllable preferences in field order; XSmall has its own rows.
constexpr Spelling kSpellings[] = {
    {&KeyPrefs::Shi, u"si", u"shi"},  {&KeyPrefs::Sha, u"sya", u"sha"},
    {&KeyPrefs::Shu, u"syu", u"shu"}, {&KeyPrefs::She, u"sye", u"she"},
    {&KeyPrefs::Sho, u"syo", u"sho"}, {&KeyPrefs::Ji, u"zi", u"ji"},
    {&KeyPrefs::Ja, u"zya", u"ja"},   {&KeyPrefs::Jyi, u"zyi", u"jyi"},
    {&KeyPrefs::Ju, u"zyu", u"ju"},   {&KeyPrefs::Je, u"zye", u"je"},
    {&KeyPrefs::Jo, u"zyo", u"jo"},   {&KeyPrefs::Chi, u"ti", u"chi"},
    {&KeyPrefs::Cha, u"tya", u"cha"}, {&KeyPrefs::Cyi, u"tyi", u"cyi"},
    {&KeyPrefs::Chu, u"tyu", u"chu"}, {&KeyPrefs::Che, u"tye", u"che"},
    {&KeyPrefs::Cho, u"tyo", u"cho"}, {&KeyPrefs::Tsu, u"tu", u"tsu"},
    {&KeyPrefs::Fu, u"hu", u"fu"},    {&KeyPrefs::Fi, u"fyi", u"fi"},
    {&KeyPrefs::Fe, u"fye", u"fe"},
};

constexpr const char16_t* kSmallKana[][2] = {
    {u"la", u"xa"}, {u"li", u"xi"},   {u"lu", u"xu"},   {u"le", u"xe"},
    {u"lo", u"xo"}, {u"lya", u"xya"}, {u"lyu", u"xyu"}, {u"lyo", u"xyo"},
};

std::vector<RewriteRow> BuildTable() {
  std::vector<RewriteRow> rows;
  rows.reserve(197);
  for (const Spelling& s : kSpellings) {
    const QString f = QString::fromUtf16(s.WhenFalse);
    const QString t = QString::fromUtf16(s.WhenTrue);
    // The syllable after a vowel, a small tsu (doubled consonant), the long
    // vowel mark or n; then on its own at the very start.
    for (const char16_t* vowel : {u"a", u"i", u"u", u"e", u"o"}) {
      const QString before = QString::fromUtf16(vowel);
      rows.push_back({s.Field, before + f, before + t, RewriteScope::Everywhere});
    }
    rows.push_back({s.Field, f.front() + f, t.front() + t, RewriteScope::Everywhere});
    rows.push_back({s.Field, QChar(u'-') + f, QChar(u'-') + t, RewriteScope::Everywhere});
    rows.push_back({s.Field, QChar(u'n') + f, QChar(u'n') + t, RewriteScope::Everywhere});
    rows.push_back({s.Field, f, t, RewriteScope::AtStart});
  }
  for (const auto& pair : kSmallKana) {
    rows.push_back({&KeyPrefs::XSmall, QString::fromUtf16(pair[0]), QString::fromUtf16(pair[1]),
                    RewriteScope::Everywhere});
  }
  return rows;
}

// A row can only match a key string that holds every two-character pair of
// the text it looks for. Most key strings lack most rows' pairs, so a bit set
// of the pairs present lets nearly all rows be skipped without a search. The
// set may hold more pairs than the string (never fewer), which keeps the
// results those of the plain row-by-row replacement.
constexpr int kLetters = 28;  // a to z, "-", anything else

constexpr int LetterCode(char16_t c) {
  if (c >= u'a' && c <= u'z') return c - u'a';
  if (c == u'-') return 26;
  return 27;
}

class PairSet {
 public:
  static int PairCode(char16_t first, char16_t second) {
    return LetterCode(first) * kLetters + LetterCode(second);
  }

  void Build(QStringView text) {
    bits_.fill(0);
    const char16_t* data = text.utf16();
    for (qsizetype i = 1; i < text.size(); ++i) Add(PairCode(data[i - 1], data[i]));
  }

  bool Has(int code) const { return (bits_[code >> 6] >> (code & 63)) & 1u; }

 private:
  void Add(int code) { bits_[code >> 6] |= std::uint64_t{1} << (code & 63); }

  std::array<std::uint64_t, (kLetters * kLetters + 63) / 64> bits_{};
};

// The pairs of one searched text; row texts are at most five characters.
struct PairList {
  std::array<std::int16_t, 8> codes{};
  int count = 0;

  explicit PairList(QStringView text) {
    const char16_t* data = text.utf16();
    for (qsizetype i = 1; i < text.size() && count < static_cast<int>(codes.size()); ++i) {
      codes[count++] = static_cast<std::int16_t>(PairSet::PairCode(data[i - 1], data[i]));
    }
  }

  bool AllIn(const PairSet& set) const {
    for (int i = 0; i < count; ++i) {
      if (!set.Has(codes[i])) return false;
    }
    return true;
  }
};

struct FilteredRow {
  const RewriteRow* Row;
  PairList FalsePairs;  // looked for when the preference is True
  PairList TruePairs;   // looked for when it is False
};

const std::vector<FilteredRow>& FilteredTable() {
  static const std::vector<FilteredRow> rows = [] {
    std::vector<FilteredRow> result;
    for (const RewriteRow& row : RewriteTable()) {
      result.push_back({&row, PairList(row.FalseText), PairList(row.TrueText)});
    }
    return result;
  }();
  return rows;
}

}  // namespace

const std::vector<RewriteRow>& RewriteTable() {
  static const std::vector<RewriteRow> table = BuildTable();
  return table;
}

void RewriteKeys(QString& keys, const KeyPrefs& prefs) {
  if (keys.isEmpty()) return;
  PairSet present;
  present.Build(keys);
  for (const FilteredRow& filtered : FilteredTable()) {
    const RewriteRow& row = *filtered.Row;
    const bool chosen = IsTrue(prefs.*row.Field);
    const QString& from = chosen ? row.FalseText : row.TrueText;
    const QString& to = chosen ? row.TrueText : row.FalseText;
    if (row.Scope == RewriteScope::AtStart) {
      if (!keys.startsWith(from, Qt::CaseSensitive)) continue;
      keys.replace(0, from.size(), to);
    } else {
      if (!(chosen ? filtered.FalsePairs : filtered.TruePairs).AllIn(present)) continue;
      if (!keys.contains(from, Qt::CaseSensitive)) continue;
      // Non-overlapping, left to right, never re-scanning inserted text.
      keys.replace(from, to, Qt::CaseSensitive);
    }
    present.Build(keys);
  }
}

void ApplyKeyPrefs(GameState& game) {
  const std::int16_t upper = game.QuestionUpper;
  // Bounded by the array as well, so a state that was never loaded is safe.
  const qsizetype last =
      std::min<qsizetype>(upper, static_cast<qsizetype>(game.Questions.size()) - 1);
  const KeyPrefs prefs = game.Prefs;
  for (qsizetype i = 0; i <= last; ++i) {
    QuestionEntry& question = game.Questions[static_cast<size_t>(i)];
    if (!IsTrue(question.NoRewrite)) RewriteKeys(question.Keys, prefs);
  }
}

}  // namespace romaflux
