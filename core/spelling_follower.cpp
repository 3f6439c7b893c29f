#include "core/spelling_follower.h"

#include <QStringList>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace romaflux {

namespace {

// The direct spellings of each kana, as the common input methods take them.
// Composed kana are listed with their own spellings only; a kana followed by
// its small kana (し + ゃ: "silya", "shixya") is added when a unit is built.
struct KanaRow {
  const char16_t* kana;
  const char* spellings;  // separated by '|'
};

constexpr KanaRow kKanaRows[] = {
    {u"あ", "a"},
    {u"い", "i"},
    {u"う", "u|wu|whu"},
    {u"え", "e"},
    {u"お", "o"},
    {u"か", "ka|ca"},
    {u"き", "ki"},
    {u"く", "ku|cu|qu"},
    {u"け", "ke"},
    {u"こ", "ko|co"},
    {u"が", "ga"},
    {u"ぎ", "gi"},
    {u"ぐ", "gu"},
    {u"げ", "ge"},
    {u"ご", "go"},
    {u"さ", "sa"},
    {u"し", "si|shi|ci"},
    {u"す", "su"},
    {u"せ", "se|ce"},
    {u"そ", "so"},
    {u"ざ", "za"},
    {u"じ", "zi|ji"},
    {u"ず", "zu"},
    {u"ぜ", "ze"},
    {u"ぞ", "zo"},
    {u"た", "ta"},
    {u"ち", "ti|chi"},
    {u"つ", "tu|tsu"},
    {u"て", "te"},
    {u"と", "to"},
    {u"だ", "da"},
    {u"ぢ", "di"},
    {u"づ", "du"},
    {u"で", "de"},
    {u"ど", "do"},
    {u"な", "na"},
    {u"に", "ni"},
    {u"ぬ", "nu"},
    {u"ね", "ne"},
    {u"の", "no"},
    {u"は", "ha"},
    {u"ひ", "hi"},
    {u"ふ", "hu|fu"},
    {u"へ", "he"},
    {u"ほ", "ho"},
    {u"ば", "ba"},
    {u"び", "bi"},
    {u"ぶ", "bu"},
    {u"べ", "be"},
    {u"ぼ", "bo"},
    {u"ぱ", "pa"},
    {u"ぴ", "pi"},
    {u"ぷ", "pu"},
    {u"ぺ", "pe"},
    {u"ぽ", "po"},
    {u"ま", "ma"},
    {u"み", "mi"},
    {u"む", "mu"},
    {u"め", "me"},
    {u"も", "mo"},
    {u"や", "ya"},
    {u"ゆ", "yu"},
    {u"よ", "yo"},
    {u"ら", "ra"},
    {u"り", "ri"},
    {u"る", "ru"},
    {u"れ", "re"},
    {u"ろ", "ro"},
    {u"わ", "wa"},
    {u"ゐ", "wyi"},
    {u"ゑ", "wye"},
    {u"を", "wo"},
    {u"ゔ", "vu"},
    {u"ん", "nn|xn"},
    {u"っ", "xtu|ltu|xtsu|ltsu"},
    // Small kana.
    {u"ぁ", "xa|la"},
    {u"ぃ", "xi|li|xyi|lyi"},
    {u"ぅ", "xu|lu"},
    {u"ぇ", "xe|le|xye|lye"},
    {u"ぉ", "xo|lo"},
    {u"ゃ", "xya|lya"},
    {u"ゅ", "xyu|lyu"},
    {u"ょ", "xyo|lyo"},
    {u"ゎ", "xwa|lwa"},
    {u"ゕ", "xka|lka"},
    {u"ゖ", "xke|lke"},
    // Composed with ゃぃゅぇょ.
    {u"きゃ", "kya"},
    {u"きぃ", "kyi"},
    {u"きゅ", "kyu"},
    {u"きぇ", "kye"},
    {u"きょ", "kyo"},
    {u"ぎゃ", "gya"},
    {u"ぎぃ", "gyi"},
    {u"ぎゅ", "gyu"},
    {u"ぎぇ", "gye"},
    {u"ぎょ", "gyo"},
    {u"しゃ", "sya|sha"},
    {u"しぃ", "syi"},
    {u"しゅ", "syu|shu"},
    {u"しぇ", "sye|she"},
    {u"しょ", "syo|sho"},
    {u"じゃ", "zya|ja|jya"},
    {u"じぃ", "zyi|jyi"},
    {u"じゅ", "zyu|ju|jyu"},
    {u"じぇ", "zye|je|jye"},
    {u"じょ", "zyo|jo|jyo"},
    {u"ちゃ", "tya|cha|cya"},
    {u"ちぃ", "tyi|cyi"},
    {u"ちゅ", "tyu|chu|cyu"},
    {u"ちぇ", "tye|che|cye"},
    {u"ちょ", "tyo|cho|cyo"},
    {u"ぢゃ", "dya"},
    {u"ぢぃ", "dyi"},
    {u"ぢゅ", "dyu"},
    {u"ぢぇ", "dye"},
    {u"ぢょ", "dyo"},
    {u"にゃ", "nya"},
    {u"にぃ", "nyi"},
    {u"にゅ", "nyu"},
    {u"にぇ", "nye"},
    {u"にょ", "nyo"},
    {u"ひゃ", "hya"},
    {u"ひぃ", "hyi"},
    {u"ひゅ", "hyu"},
    {u"ひぇ", "hye"},
    {u"ひょ", "hyo"},
    {u"びゃ", "bya"},
    {u"びぃ", "byi"},
    {u"びゅ", "byu"},
    {u"びぇ", "bye"},
    {u"びょ", "byo"},
    {u"ぴゃ", "pya"},
    {u"ぴぃ", "pyi"},
    {u"ぴゅ", "pyu"},
    {u"ぴぇ", "pye"},
    {u"ぴょ", "pyo"},
    {u"みゃ", "mya"},
    {u"みぃ", "myi"},
    {u"みゅ", "myu"},
    {u"みぇ", "mye"},
    {u"みょ", "myo"},
    {u"りゃ", "rya"},
    {u"りぃ", "ryi"},
    {u"りゅ", "ryu"},
    {u"りぇ", "rye"},
    {u"りょ", "ryo"},
    {u"ふゃ", "fya"},
    {u"ふゅ", "fyu"},
    {u"ふょ", "fyo"},
    {u"ゔゃ", "vya"},
    {u"ゔゅ", "vyu"},
    {u"ゔょ", "vyo"},
    {u"てゃ", "tha"},
    {u"てゅ", "thu"},
    {u"てょ", "tho"},
    {u"でゃ", "dha"},
    {u"でゅ", "dhu"},
    {u"でょ", "dho"},
    {u"いぇ", "ye"},
    // Composed with ぁぃぅぇぉ.
    {u"ふぁ", "fa|hwa"},
    {u"ふぃ", "fyi|fi|hwi"},
    {u"ふぇ", "fye|fe|hwe"},
    {u"ふぉ", "fo|hwo"},
    {u"ゔぁ", "va"},
    {u"ゔぃ", "vi|vyi"},
    {u"ゔぇ", "ve|vye"},
    {u"ゔぉ", "vo"},
    {u"うぁ", "wha"},
    {u"うぃ", "wi|whi"},
    {u"うぇ", "we|whe"},
    {u"うぉ", "who"},
    {u"くぁ", "qa|kwa"},
    {u"くぃ", "qi|kwi"},
    {u"くぇ", "qe|kwe"},
    {u"くぉ", "qo|kwo"},
    {u"ぐぁ", "gwa"},
    {u"つぁ", "tsa"},
    {u"つぃ", "tsi"},
    {u"つぇ", "tse"},
    {u"つぉ", "tso"},
    {u"てぃ", "thi"},
    {u"てぇ", "the"},
    {u"でぃ", "dhi"},
    {u"でぇ", "dhe"},
    {u"とぅ", "twu"},
    {u"どぅ", "dwu"},
};

constexpr char16_t kSmallTsu = u'っ';
constexpr char16_t kSyllabicN = u'ん';
constexpr std::u16string_view kCombiningSmall = u"ぁぃぅぇぉゃゅょゎ";

struct KanaTable {
  std::unordered_map<std::u16string, std::vector<QString>> spellings;  // by kana
  std::unordered_map<std::u16string, std::u16string> kana;             // by spelling
  std::size_t longestSpelling = 0;
};

const KanaTable& Table() {
  static const KanaTable table = [] {
    KanaTable t;
    for (const KanaRow& row : kKanaRows) {
      std::vector<QString>& list = t.spellings[row.kana];
      for (const QString& s : QString::fromLatin1(row.spellings).split(u'|')) {
        list.push_back(s);
        t.kana.emplace(s.toStdU16String(), row.kana);
        t.longestSpelling = std::max<std::size_t>(t.longestSpelling, s.size());
      }
    }
    return t;
  }();
  return table;
}

bool IsLowerLetter(char16_t c) {
  return c >= u'a' && c <= u'z';
}
bool IsVowel(char16_t c) {
  return c == u'a' || c == u'i' || c == u'u' || c == u'e' || c == u'o';
}
// A consonant whose doubling types っ: "nn" is ん instead.
bool IsDoublable(char16_t c) {
  return IsLowerLetter(c) && !IsVowel(c) && c != u'n';
}
// What may follow a lone "n" for ん without joining it into another kana.
bool FollowsLoneN(char16_t c) {
  return !IsVowel(c) && c != u'y' && c != u'n';
}

std::u16string ToU16(QStringView text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<std::size_t>(text.size()));
}

}  // namespace

std::optional<std::vector<KanaUnit>> ReadKanaUnits(QStringView keys) {
  const KanaTable& table = Table();
  std::vector<KanaUnit> units;
  const qsizetype size = keys.size();
  for (qsizetype pos = 0; pos < size;) {
    const char16_t c = keys.at(pos).unicode();
    const char16_t next = pos + 1 < size ? keys.at(pos + 1).unicode() : u'\0';
    if (c == u'-') {
      units.push_back({QStringLiteral(u"ー"), QStringLiteral("-"), false});
      ++pos;
      continue;
    }
    if (!IsLowerLetter(c)) {
      units.push_back({QString(QChar(c)), QString(QChar(c)), true});
      ++pos;
      continue;
    }
    if (c == u'n' && next == u'n') {
      units.push_back({QString(QChar(kSyllabicN)), QStringLiteral("nn"), false});
      pos += 2;
      continue;
    }
    if (c == u'n' && !IsVowel(next) && next != u'y') {
      units.push_back({QString(QChar(kSyllabicN)), QStringLiteral("n"), false});
      ++pos;
      continue;
    }
    if (IsDoublable(c) && next == c) {
      units.push_back({QString(QChar(kSmallTsu)), QString(QChar(c)), false});
      ++pos;
      continue;
    }
    qsizetype length =
        std::min<qsizetype>(static_cast<qsizetype>(table.longestSpelling), size - pos);
    for (; length > 0; --length) {
      const auto found = table.kana.find(ToU16(keys.mid(pos, length)));
      if (found == table.kana.end()) continue;
      units.push_back(
          {QString::fromStdU16String(found->second), keys.mid(pos, length).toString(), false});
      break;
    }
    if (length == 0) return std::nullopt;
    pos += length;
  }

  // A kana and the small kana it combines with are one kana to the player,
  // who may type them together ("wi") or apart ("uli").
  std::vector<KanaUnit> merged;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (i + 1 < units.size() && !units[i].Literal && units[i].Kana.size() == 1 &&
        units[i + 1].Kana.size() == 1 &&
        kCombiningSmall.find(units[i + 1].Kana.at(0).unicode()) != std::u16string_view::npos) {
      const QString both = units[i].Kana + units[i + 1].Kana;
      if (table.spellings.count(both.toStdU16String()) != 0) {
        merged.push_back({both, units[i].Written + units[i + 1].Written, false});
        ++i;
        continue;
      }
    }
    merged.push_back(std::move(units[i]));
  }
  return merged;
}

bool SpellingFollower::Start(const QString& keys) {
  Stop();
  if (keys.isEmpty()) return false;
  const auto read = ReadKanaUnits(keys);
  if (!read) return false;

  const KanaTable& table = Table();
  keys_ = keys;
  units_.clear();
  units_.reserve(read->size());
  qsizetype start = 0;
  for (std::size_t i = 0; i < read->size(); ++i) {
    const KanaUnit& kana = (*read)[i];
    const bool last = i + 1 == read->size();
    Unit unit;
    unit.Start = start;
    start += kana.Written.size();
    auto add = [&unit](const QString& text, NextRule next) {
      for (const Spelling& s : unit.Spellings) {
        if (s.Text == text && !text.isEmpty()) return;
      }
      unit.Spellings.push_back({text, next});
    };
    const char16_t first = kana.Kana.at(0).unicode();
    if (kana.Literal || kana.Kana == u"ー") {
      add(kana.Written, NextRule::Any);
    } else if (first == kSyllabicN) {
      // The keys as written always count, a lone "n" at their end included.
      const bool lone = kana.Written == u"n";
      add(kana.Written, lone && !last ? NextRule::NotVowelYN : NextRule::Any);
      add(QStringLiteral("nn"), NextRule::Any);
      add(QStringLiteral("xn"), NextRule::Any);
      add(QStringLiteral("n"), NextRule::NotVowelYN);
    } else if (first == kSmallTsu) {
      const bool doubled = kana.Written.size() == 1;
      if (doubled) unit.Spellings.push_back({QString(), NextRule::Same});
      for (const QString& s : table.spellings.at(kana.Kana.toStdU16String())) {
        add(s, NextRule::Any);
      }
      if (!doubled) unit.Spellings.push_back({QString(), NextRule::Same});
    } else {
      add(kana.Written, NextRule::Any);
      const std::u16string key = kana.Kana.toStdU16String();
      for (const QString& s : table.spellings.at(key)) add(s, NextRule::Any);
      if (key.size() == 2) {
        const auto& bases = table.spellings.at(key.substr(0, 1));
        const auto& smalls = table.spellings.at(key.substr(1, 1));
        for (const QString& b : bases) {
          for (const QString& s : smalls) add(b + s, NextRule::Any);
        }
      }
    }
    units_.push_back(std::move(unit));
  }

  // Which first keys each unit can take, from the last unit back, so that a
  // key is only accepted when the rest of the question can still be typed.
  for (std::size_t i = units_.size(); i-- > 0;) {
    Unit& unit = units_[i];
    for (const Spelling& s : unit.Spellings) {
      if (s.Doubles()) {
        if (i + 1 == units_.size()) continue;
        for (char16_t c = u'a'; c <= u'z'; ++c) {
          if (IsDoublable(c) && units_[i + 1].First.Has(c)) unit.First.Ascii.set(c);
        }
      } else if (CanFollow(i, s, s.Text.at(0).unicode())) {
        const char16_t c = s.Text.at(0).unicode();
        if (c < 128) {
          unit.First.Ascii.set(c);
        } else {
          unit.First.Other = true;
        }
      }
    }
  }

  threads_.clear();
  threads_.push_back(Thread{});
  following_ = true;
  return true;
}

void SpellingFollower::Stop() {
  following_ = false;
  keys_.clear();
  units_.clear();
  threads_.clear();
}

bool SpellingFollower::Allows(NextRule rule, char16_t need, char16_t first) {
  switch (rule) {
    case NextRule::Any:
      return true;
    case NextRule::NotVowelYN:
      return FollowsLoneN(first);
    case NextRule::Same:
      return first == need;
  }
  return false;
}

bool SpellingFollower::CanFollow(std::size_t unitIndex, const Spelling& spelling,
                                 char16_t first) const {
  const bool hasNext = unitIndex + 1 < units_.size();
  switch (spelling.Next) {
    case NextRule::Any:
      return true;
    case NextRule::NotVowelYN: {
      if (!hasNext) return false;
      const FirstKeys& next = units_[unitIndex + 1].First;
      if (next.Other) return true;
      for (char16_t c = 0; c < 128; ++c) {
        if (next.Ascii.test(c) && FollowsLoneN(c)) return true;
      }
      return false;
    }
    case NextRule::Same:
      return hasNext && IsDoublable(first) && units_[unitIndex + 1].First.Has(first);
  }
  return false;
}

void SpellingFollower::Push(const Thread& thread) {
  for (Thread& t : next_) {
    if (t.UnitIndex == thread.UnitIndex && t.SpellingIndex == thread.SpellingIndex &&
        t.Offset == thread.Offset && t.Rule == thread.Rule && t.Need == thread.Need) {
      if (thread.Deviations < t.Deviations) t.Deviations = thread.Deviations;
      return;
    }
  }
  next_.push_back(thread);
}

void SpellingFollower::AfterSpelling(Thread thread, const Spelling& spelling, char16_t lastKey) {
  thread.UnitIndex = static_cast<std::int16_t>(thread.UnitIndex + 1);
  thread.SpellingIndex = -1;
  thread.Offset = 0;
  thread.Rule = spelling.Next;
  thread.Need = spelling.Doubles() ? lastKey : u'\0';
  Push(thread);
}

bool SpellingFollower::Accept(char16_t key) {
  if (!following_) return false;
  next_.clear();
  const std::size_t count = units_.size();
  for (const Thread& t : threads_) {
    const auto index = static_cast<std::size_t>(t.UnitIndex);
    if (index >= count) continue;
    const Unit& unit = units_[index];
    if (t.SpellingIndex >= 0) {
      const Spelling& s = unit.Spellings[static_cast<std::size_t>(t.SpellingIndex)];
      if (s.Text.at(t.Offset).unicode() != key) continue;
      Thread moved = t;
      moved.Offset = static_cast<std::int16_t>(moved.Offset + 1);
      if (moved.Offset == s.Text.size()) {
        AfterSpelling(moved, s, key);
      } else {
        Push(moved);
      }
      continue;
    }
    if (!Allows(t.Rule, t.Need, key)) continue;
    for (std::size_t a = 0; a < unit.Spellings.size(); ++a) {
      const Spelling& s = unit.Spellings[a];
      if (!s.Doubles() && s.Text.at(0).unicode() != key) continue;
      if (!CanFollow(index, s, key)) continue;
      Thread chosen = t;
      chosen.SpellingIndex = static_cast<std::int16_t>(a);
      chosen.Offset = 1;
      if (a != 0) chosen.Deviations = static_cast<std::int16_t>(chosen.Deviations + 1);
      if (s.Doubles() || s.Text.size() == 1) {
        AfterSpelling(chosen, s, key);
      } else {
        Push(chosen);
      }
    }
  }
  if (next_.empty()) return false;
  std::swap(threads_, next_);
  return true;
}

bool SpellingFollower::Finished() const {
  for (const Thread& t : threads_) {
    if (static_cast<std::size_t>(t.UnitIndex) == units_.size()) return true;
  }
  return false;
}

QString SpellingFollower::Remaining() const {
  if (!following_ || threads_.empty()) return {};
  const Thread* best = &threads_.front();
  for (const Thread& t : threads_) {
    if (t.Deviations < best->Deviations ||
        (t.Deviations == best->Deviations && t.SpellingIndex < best->SpellingIndex)) {
      best = &t;
    }
  }
  const auto index = static_cast<std::size_t>(best->UnitIndex);
  if (index >= units_.size()) return {};
  const Unit& unit = units_[index];
  if (best->SpellingIndex == 0) return keys_.mid(unit.Start + best->Offset);
  QString out;
  if (best->SpellingIndex < 0) {
    Complete(out, index, best->Rule, best->Need);
  } else {
    const Spelling& s = unit.Spellings[static_cast<std::size_t>(best->SpellingIndex)];
    out = s.Text.mid(best->Offset);
    Complete(out, index + 1, s.Next, u'\0');
  }
  return out;
}

void SpellingFollower::Complete(QString& out, std::size_t unitIndex, NextRule rule,
                                char16_t need) const {
  for (std::size_t j = unitIndex; j < units_.size(); ++j) {
    const Unit& unit = units_[j];
    // The written keys go on to the end once their first key is allowed.
    if (Allows(rule, need, keys_.at(unit.Start).unicode())) {
      out += QStringView(keys_).mid(unit.Start);
      return;
    }
    const Spelling* chosen = nullptr;
    char16_t first = 0;
    for (std::size_t a = 1; a < unit.Spellings.size() && chosen == nullptr; ++a) {
      const Spelling& s = unit.Spellings[a];
      if (!s.Doubles()) {
        first = s.Text.at(0).unicode();
        if (Allows(rule, need, first) && CanFollow(j, s, first)) chosen = &s;
        continue;
      }
      // A doubled consonant takes the key the next unit is shown with.
      if (rule == NextRule::Same) {
        first = need;
      } else {
        first = u'\0';
        const Unit& next = units_[j + 1 < units_.size() ? j + 1 : j];
        const char16_t written = keys_.at(next.Start).unicode();
        if (IsDoublable(written) && next.First.Has(written)) {
          first = written;
        } else {
          for (char16_t c = u'a'; c <= u'z' && first == u'\0'; ++c) {
            if (IsDoublable(c) && next.First.Has(c)) first = c;
          }
        }
      }
      if (first != u'\0' && Allows(rule, need, first) && CanFollow(j, s, first)) chosen = &s;
    }
    if (chosen == nullptr) return;  // cannot happen: the thread was viable
    if (chosen->Doubles()) {
      out += QChar(first);
    } else {
      out += chosen->Text;
    }
    rule = chosen->Next;
    need = chosen->Doubles() ? first : u'\0';
  }
}

}  // namespace romaflux
