#include "questions/key_rewrite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "romaji/kana_table.h"

namespace romaflux {

namespace {

QString FromView(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::vector<RewriteRow> BuildTable() {
  std::vector<RewriteRow> rows;
  rows.reserve(197);
  // The 21 syllable preferences in field order, each with its one row of
  // the kana table; XSmall has its own rows.
  for (int preference = 0; preference < kXSmallPreference; ++preference) {
    const KanaRow& kana = *PreferenceRows(preference).at(0);
    const auto field = kKeyPrefFields[static_cast<std::size_t>(preference)];
    const QString f = FromView(kana.Base);
    const QString t = FromView(kana.Other);
    // The syllable after a vowel, a small tsu (doubled consonant), the long
    // vowel mark or n; then on its own at the very start.
    for (const char16_t* vowel : {u"a", u"i", u"u", u"e", u"o"}) {
      const QString before = QString::fromUtf16(vowel);
      rows.push_back({field, before + f, before + t, RewriteScope::Everywhere});
    }
    rows.push_back({field, f.front() + f, t.front() + t, RewriteScope::Everywhere});
    rows.push_back({field, QChar(u'-') + f, QChar(u'-') + t, RewriteScope::Everywhere});
    rows.push_back({field, QChar(u'n') + f, QChar(u'n') + t, RewriteScope::Everywhere});
    rows.push_back({field, f, t, RewriteScope::AtStart});
  }
  // Small ぁぃぅぇぉゃゅょ: "l" when False, "x" when True.
  for (const KanaRow* small : PreferenceRows(kXSmallPreference)) {
    rows.push_back({&KeyPrefs::XSmall, FromView(small->Base), FromView(small->Other),
                    RewriteScope::Everywhere});
  }
  return rows;
}

// A row can only match a key string that holds every two- and three-character
// piece of the text it looks for. Most key strings lack most rows' pieces, so
// a bit set of the pieces present lets nearly all rows be skipped without a
// search. Three-character pieces are hashed into fewer bits; a collision only
// costs a search. The set may hold more pieces than the string, never fewer,
// which keeps the results those of the plain row-by-row replacement.
constexpr int kLetters = 28;  // a to z, "-", anything else
constexpr int kTripleBits = 2048;

constexpr std::array<std::uint8_t, 128> kLetterCodes = [] {
  std::array<std::uint8_t, 128> codes{};
  codes.fill(27);
  for (int c = 'a'; c <= 'z'; ++c)
    codes[static_cast<size_t>(c)] = static_cast<std::uint8_t>(c - 'a');
  codes['-'] = 26;
  return codes;
}();

constexpr int LetterCode(char16_t c) {
  return c < 128 ? kLetterCodes[c] : 27;
}

constexpr int PairCode(const char16_t* at) {
  return LetterCode(at[0]) * kLetters + LetterCode(at[1]);
}

constexpr int TripleCode(const char16_t* at) {
  const auto code = static_cast<std::uint32_t>(PairCode(at) * kLetters + LetterCode(at[2]));
  return static_cast<int>((code * 2654435761u) >> 21);  // 11 bits
}

class PieceSet {
 public:
  void Build(QStringView text) {
    pairs_.fill(0);
    triples_.fill(0);
    Add(text, 0, text.size());
  }

  // Adds the pieces that start in [begin, end) of text.
  void Add(QStringView text, qsizetype begin, qsizetype end) {
    const char16_t* data = text.utf16();
    begin = std::max<qsizetype>(begin, 0);
    for (qsizetype i = begin; i < end && i + 1 < text.size(); ++i) {
      Set(pairs_, PairCode(data + i));
      if (i + 2 < text.size()) Set(triples_, TripleCode(data + i));
    }
  }

  bool HasPair(int code) const { return Test(pairs_, code); }
  bool HasTriple(int code) const { return Test(triples_, code); }

 private:
  template <size_t N>
  static void Set(std::array<std::uint64_t, N>& bits, int code) {
    bits[static_cast<size_t>(code >> 6)] |= std::uint64_t{1} << (code & 63);
  }
  template <size_t N>
  static bool Test(const std::array<std::uint64_t, N>& bits, int code) {
    return (bits[static_cast<size_t>(code >> 6)] >> (code & 63)) & 1u;
  }

  std::array<std::uint64_t, (kLetters * kLetters + 63) / 64> pairs_{};
  std::array<std::uint64_t, kTripleBits / 64> triples_{};
};

// The pieces of one searched text; row texts are at most five characters.
struct PieceList {
  std::array<std::int16_t, 6> pairs{};
  std::array<std::int16_t, 6> triples{};
  int pairCount = 0;
  int tripleCount = 0;

  explicit PieceList(QStringView text) {
    const char16_t* data = text.utf16();
    const int size = static_cast<int>(std::min<qsizetype>(text.size(), 7));
    for (int i = 0; i + 1 < size; ++i)
      pairs[pairCount++] = static_cast<std::int16_t>(PairCode(data + i));
    for (int i = 0; i + 2 < size; ++i) {
      triples[tripleCount++] = static_cast<std::int16_t>(TripleCode(data + i));
    }
  }

  // Keeps only the pairs that other needs as well, and no triples.
  void KeepCommonPairsWith(const PieceList& other) {
    int kept = 0;
    for (int i = 0; i < pairCount; ++i) {
      const auto* end = other.pairs.begin() + other.pairCount;
      if (std::find(other.pairs.begin(), end, pairs[i]) != end) pairs[kept++] = pairs[i];
    }
    pairCount = kept;
    tripleCount = 0;
  }

  bool AllIn(const PieceSet& set) const {
    for (int i = 0; i < tripleCount; ++i) {
      if (!set.HasTriple(triples[i])) return false;
    }
    for (int i = 0; i < pairCount; ++i) {
      if (!set.HasPair(pairs[i])) return false;
    }
    return true;
  }
};

// The first occurrence of needle in text at or after from, or -1. Key strings
// and row texts (two to five characters) are short, so a plain scan that
// compares the first two characters at once beats a general string search.
qsizetype Find(QStringView text, QStringView needle, qsizetype from) {
  const char16_t* data = text.utf16();
  const char16_t* want = needle.utf16();
  const qsizetype length = needle.size();
  if (length < 2) return text.indexOf(needle, from);
  std::uint32_t head;
  std::memcpy(&head, want, sizeof head);
  for (qsizetype i = from; i + length <= text.size(); ++i) {
    std::uint32_t here;
    std::memcpy(&here, data + i, sizeof here);
    if (here == head && std::equal(want + 2, want + length, data + i + 2)) return i;
  }
  return -1;
}

// One preference's rows in one direction. A direction is skipped at once
// when the key string lacks a pair that every one of its rows needs (the
// syllable itself, such as "si").
struct Direction {
  struct Row {
    QStringView From;
    QStringView To;
    PieceList Pairs;
    bool AtStart;
  };
  PieceList Common{QStringView()};
  std::vector<Row> Rows;
};

struct Group {
  Bool16 KeyPrefs::*Field;
  Direction ToTrue;
  Direction ToFalse;
};

void AddRow(Direction& direction, QStringView from, QStringView to, bool atStart) {
  if (direction.Rows.empty()) direction.Common = PieceList(from);
  direction.Rows.push_back({from, to, PieceList(from), atStart});
  direction.Common.KeepCommonPairsWith(direction.Rows.back().Pairs);
}

// The table grouped by preference, both directions worked out once, so that
// a rewrite with any preferences only picks one direction per group.
std::vector<Group> BuildGroups(const std::vector<RewriteRow>& table) {
  std::vector<Group> groups;
  for (const RewriteRow& row : table) {
    if (groups.empty() || groups.back().Field != row.Field) groups.push_back({row.Field, {}, {}});
    const bool atStart = row.Scope == RewriteScope::AtStart;
    AddRow(groups.back().ToTrue, row.FalseText, row.TrueText, atStart);
    AddRow(groups.back().ToFalse, row.TrueText, row.FalseText, atStart);
  }
  return groups;
}

const std::vector<Group>& Groups();

class RewritePlan {
 public:
  explicit RewritePlan(const KeyPrefs& prefs) {
    for (const Group& group : Groups()) {
      directions_.push_back(IsTrue(prefs.*group.Field) ? &group.ToTrue : &group.ToFalse);
    }
  }

  void Apply(QString& keys) {
    if (keys.isEmpty()) return;
    PieceSet present;
    present.Build(keys);
    for (const Direction* direction : directions_) {
      if (!direction->Common.AllIn(present)) continue;
      for (const Direction::Row& row : direction->Rows) {
        if (row.AtStart) {
          if (!QStringView(keys).startsWith(row.From)) continue;
          keys.replace(qsizetype{0}, row.From.size(), row.To.data(), row.To.size());
          present.Add(keys, 0, row.To.size());
        } else {
          if (!row.Pairs.AllIn(present)) continue;
          const qsizetype at = Find(keys, row.From, 0);
          if (at < 0) continue;
          ReplaceAll(keys, row, at, present);
        }
      }
    }
  }

 private:
  // Every occurrence from the first one, at, onwards; the search resumes
  // behind each replaced occurrence, never inside the inserted text. The
  // pieces that now span or follow each inserted text join present.
  void ReplaceAll(QString& keys, const Direction::Row& row, qsizetype at, PieceSet& present) {
    scratch_.clear();
    inserted_.clear();
    const QStringView text(keys);
    qsizetype done = 0;
    while (at >= 0) {
      scratch_.append(text.utf16() + done, static_cast<size_t>(at - done));
      inserted_.push_back(static_cast<qsizetype>(scratch_.size()));
      scratch_.append(row.To.utf16(), static_cast<size_t>(row.To.size()));
      done = at + row.From.size();
      at = Find(text, row.From, done);
    }
    scratch_.append(text.utf16() + done, static_cast<size_t>(text.size() - done));
    keys.resize(static_cast<qsizetype>(scratch_.size()));
    std::copy(scratch_.begin(), scratch_.end(), reinterpret_cast<char16_t*>(keys.data()));
    for (const qsizetype start : inserted_) present.Add(keys, start - 2, start + row.To.size());
  }

  std::vector<const Direction*> directions_;
  std::u16string scratch_;
  std::vector<qsizetype> inserted_;
};

const std::vector<Group>& Groups() {
  static const std::vector<Group> groups = BuildGroups(RewriteTable());
  return groups;
}

}  // namespace

const std::vector<RewriteRow>& RewriteTable() {
  static const std::vector<RewriteRow> table = BuildTable();
  return table;
}

void RewriteKeys(QString& keys, const KeyPrefs& prefs) {
  RewritePlan(prefs).Apply(keys);
}

void ApplyKeyPrefs(GameState& game) {
  RewritePlan plan(game.Prefs);
  for (QuestionEntry& question : game.Set.Questions) {
    if (!IsTrue(question.NoRewrite)) plan.Apply(question.Keys);
  }
}

}  // namespace romaflux
