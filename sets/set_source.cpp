#include "sets/set_source.h"

#include <optional>
#include <utility>

#include <QStringDecoder>
#include <QStringList>

#include "core/cp932.h"
#include "core/files.h"
#include "questions/key_rewrite.h"
#include "questions/question_writer.h"
#include "questions/syllable_drill.h"
#include "romaji/kana_table.h"
#include "romaji/kana_reader.h"
#include "romaji/kana_romaji.h"
#include "sets/messages.h"

namespace romaflux {
namespace {

// A reading's kana with each sign written as the key that types it (。 as
// "."), as the keys made from it and the kana read back from them have it,
// whichever way the reading was written.
QString SignsAsKeys(QStringView reading) {
  QString kana;
  kana.reserve(reading.size());
  for (QChar c : reading) {
    const char16_t key = LiteralKey(c);
    kana += key != u'\0' ? QChar(key) : c;
  }
  return kana;
}

constexpr int kMaxQuestions = 32767;

// The first character the code page cannot hold (both halves of a surrogate
// pair), or empty when all fit; such a character would reach the player as "?".
QString OutsideCodePage(const QString& text) {
  // The code page is stateless, so text that survives whole has no such
  // character; only other text is looked at one character at a time.
  if (DecodeCp932(EncodeCp932(text)) == text) return {};
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Both halves of a surrogate pair are tested together, since neither is a character by itself.
    // A high surrogate that ends the text is tested alone.
    const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString one = text.mid(i, width);
    if (DecodeCp932(EncodeCp932(one)) != one) return one;
    i += width - 1;
  }
  return {};
}

// Linux input methods type U+301C for the wave dash; the code page's wave
// dash is the full-width tilde, which the game shows as the same sign.
QString CannotBeWritten(const QString& bad) {
  QString message = QStringLiteral("\"%1\" cannot be written in code page 932").arg(bad);
  if (bad == QStringView(u"\u301C")) {
    message += QStringLiteral("; use \"\uFF5E\" (U+FF5E) instead");
  }
  return message;
}

QString Quoted(const QString& text) {
  return QLatin1Char('"') + text + QLatin1Char('"');
}

class Parser {
 public:
  explicit Parser(std::vector<Finding>* findings) : findings_(findings) {}

  void Error(int line, const QString& message) {
    findings_->push_back({line, Finding::Kind::Error, message});
  }
  void Warn(int line, const QString& message) {
    findings_->push_back({line, Finding::Kind::Warning, message});
  }

  // Works out the keys of one question from its reading; false after an error.
  bool Spell(int line, SourceQuestion& q) {
    const QString& reading = q.reading;
    if (reading.startsWith(QStringLiteral("E:"))) {
      q.keys = reading.mid(2);
      q.keepSpelling = true;
      if (q.keys.isEmpty()) {
        Error(line, QStringLiteral("nothing follows \"E:\"; write the keys to type after it"));
        return false;
      }
      for (QChar c : q.keys) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
          Error(line, QStringLiteral("the keys after \"E:\" hold %1, which is not a key on "
                                     "the keyboard; only ASCII letters, digits, blanks and "
                                     "punctuation can be typed")
                          .arg(NamedCharacter(c)));
          return false;
        }
      }
      return true;
    }
    if (reading.isEmpty()) {
      Error(line, QStringLiteral("the reading after the tab is empty"));
      return false;
    }
    if (reading.startsWith(QStringLiteral("e:"))) {
      Error(line, QStringLiteral("keys to be typed exactly as written follow a capital \"E:\", "
                                 "not \"e:\"; write \"E:%1\"")
                      .arg(reading.mid(2)));
      return false;
    }
    // Anything beyond ASCII is taken for kana, so that the converter names
    // the character it cannot spell; the signs, digits and blanks a reading
    // may hold count as neither.
    bool beyondAscii = false;
    bool allRomaji = true;
    for (QChar c : reading) {
      if (LiteralKey(c) != u'\0') continue;
      beyondAscii = beyondAscii || c.unicode() >= 0x80;
      allRomaji = allRomaji && IsRomajiKey(c);
    }
    if (beyondAscii) {
      q.kana = SignsAsKeys(reading);
    } else if (allRomaji) {
      if (!ReadRomaji(line, q)) return false;
    } else {
      Error(line, QStringLiteral("the reading %1 is neither kana nor lowercase romaji; write "
                                 "\"E:%1\" to have it typed exactly as written")
                      .arg(reading));
      return false;
    }
    SpellingFailure why;
    const auto keys = ReadingToKeys(q.kana, kBaseSpelling, &why);
    if (!keys) {
      Error(line, SpellingFailureText(why));
      return false;
    }
    q.keys = *keys;
    return true;
  }

  // A line of the source as text, or nullopt after an error.
  std::optional<QString> Decode(int line, std::string_view bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(QByteArrayView(bytes.data(), bytes.size()));
    if (decoder.hasError()) {
      Error(line, QStringLiteral("the line is not UTF-8 text; save the source as UTF-8"));
      return std::nullopt;
    }
    if (text.contains(u'\r')) {
      Error(line, QStringLiteral("a carriage return in the middle of the line"));
      return std::nullopt;
    }
    return text;
  }

  // The title (line 1) or the comment (line 2).
  void HeadLine(int line, const QString& text) {
    const bool title = line == 1;
    if (title && text.isEmpty()) {
      Error(line, QStringLiteral("the title is empty; the game takes a set with an empty title "
                                 "for no set chosen (line 1 is the title, line 2 the comment, "
                                 "then the questions)"));
    }
    if (text.contains(u'\t')) {
      Warn(line, QStringLiteral("line %1 holds a tab, yet it is the set's %2: the first two "
                                "lines are the title and the comment, and the questions begin "
                                "on line 3")
                     .arg(line)
                     .arg(title ? QStringLiteral("title") : QStringLiteral("comment")));
    }
    if (const QString bad = OutsideCodePage(text); !bad.isEmpty()) {
      Error(line, CannotBeWritten(bad));
    }
  }

  // A question line, word<TAB>reading and maybe <TAB>音, with its keys
  // worked out; nullopt after an error.
  std::optional<SourceQuestion> Question(int line, const QString& text) {
    const QStringList fields = text.split(u'\t');
    const bool marked = fields.size() == 3 && fields[2] == kSyllableDrillMark;
    if (fields.size() < 2 || (fields.size() > 2 && !marked)) {
      Error(line, fields.size() < 2 ? QStringLiteral("no tab between the word and its reading")
                                    : QStringLiteral("more than one tab; write the word, one "
                                                     "tab and the reading, then only for a "
                                                     "syllable drill a tab and %1")
                                          .arg(kSyllableDrillMark));
      return std::nullopt;
    }
    SourceQuestion q;
    q.line = line;
    q.word = fields[0];
    q.reading = fields[1];
    q.syllableDrill = marked;
    bool good = CheckWord(line, q.word);
    if (const qsizetype control = FirstControl(q.reading); control >= 0) {
      Error(line, HoldsControlText(QStringLiteral("the reading"), false, q.reading, control));
      good = false;
    } else {
      good = Spell(line, q) && good;
    }
    if (!good) return std::nullopt;
    CheckSyllableDrill(q);
    return q;
  }

  // Whether the word can stand in a set; false after an error.
  bool CheckWord(int line, const QString& word) {
    if (word.isEmpty()) {
      Error(line, QStringLiteral("the word before the tab is empty"));
      return false;
    }
    if (const qsizetype control = FirstControl(word); control >= 0) {
      Error(line, HoldsControlText(QStringLiteral("the word"), false, word, control));
      return false;
    }
    if (const QString bad = OutsideCodePage(word); !bad.isEmpty()) {
      Error(line, CannotBeWritten(bad));
      return false;
    }
    return true;
  }

  // The number of questions, after the last of lineCount lines.
  void CheckCount(std::size_t lineCount, int questionLines) {
    const int last = static_cast<int>(lineCount);
    if (lineCount < 2) {
      Error(last + 1, lineCount == 0 ? QStringLiteral("the source is empty; line 1 is the title, "
                                                      "line 2 the comment, then one question a "
                                                      "line")
                                     : QStringLiteral("the comment line is missing"));
    } else if (questionLines < 2) {
      Error(last, QStringLiteral("a set needs at least 2 questions, this source has %1")
                      .arg(questionLines));
    } else if (questionLines > kMaxQuestions) {
      Error(last, QStringLiteral("a set holds at most %1 questions, this source has %2")
                      .arg(kMaxQuestions)
                      .arg(questionLines));
    }
  }

  // The mark of a syllable drill against the rule the game reads the set
  // file by, which holds no mark: the two must agree.
  void CheckSyllableDrill(const SourceQuestion& q) {
    if (q.keepSpelling) {
      if (q.syllableDrill) {
        Warn(q.line, QStringLiteral("keys typed exactly as written are never drilled; %1 "
                                    "marks nothing here")
                         .arg(kSyllableDrillMark));
      }
      return;
    }
    const auto units = ReadKanaUnits(q.keys);
    const bool drill = units && IsSyllableDrill(q.word, *units);
    if (drill && !q.syllableDrill) {
      Warn(q.line, QStringLiteral("%1 is kana of one row, which the game takes for a syllable "
                                  "drill and leaves out of the drill of weak kana; add a tab "
                                  "and %2 after the reading to say so")
                       .arg(Quoted(q.word), kSyllableDrillMark));
    } else if (!drill && q.syllableDrill) {
      Warn(q.line, QStringLiteral("%1 is marked %2, yet the game takes it for a word: a "
                                  "syllable drill is written in hiragana, two or more "
                                  "different kana of one row (あいう, わをん)")
                       .arg(Quoted(q.word), kSyllableDrillMark));
    }
  }

 private:
  // The kana of a romaji reading, read as the game reads keys; a lone "n"
  // at the end is ん.
  bool ReadRomaji(int line, SourceQuestion& q) {
    const QString& reading = q.reading;
    qsizetype stop = 0;
    const auto units = ReadKanaUnits(reading, &stop);
    if (units) {
      // Of the characters typed as they stand, only the signs a reading may hold.
      stop = -1;
      qsizetype at = 0;
      for (const KanaUnit& unit : *units) {
        if (unit.Literal && LiteralKey(unit.Written.at(0)) == u'\0') {
          stop = at;
          break;
        }
        at += unit.Written.size();
      }
      if (stop < 0) q.kana = SignsAsKeys(KanaOf(*units));
    }
    if (stop >= 0) {
      q.kana.clear();
      Error(line, QStringLiteral("the romaji %1 do not read as kana from \"%2\" on; check the "
                                 "spelling, or write \"E:\" before keys to be typed exactly")
                      .arg(Quoted(reading), reading.mid(stop)));
      return false;
    }
    for (const std::size_t i : NsJoinedToNext(*units)) {
      qsizetype place = 0;
      for (std::size_t k = 0; k < i; ++k) place += (*units)[k].Written.size();
      const QString& syllable = (*units)[i].Written;
      QStringList fixes;
      for (const std::u16string_view n : kNBeforeVowelSpellings) {
        fixes << Quoted(reading.left(place) +
                        QString::fromUtf16(n.data(), static_cast<qsizetype>(n.size())) +
                        reading.mid(place + 1));
      }
      Warn(line, QStringLiteral("the single \"n\" of %1 in %2 begins a syllable with the %3 "
                                "after it, so the reading is %4; for ん there write %5 or %6")
                     .arg(Quoted(syllable), Quoted(reading),
                          reading.at(place + 1) == QLatin1Char('y') ? QStringLiteral("\"y\"")
                                                                    : QStringLiteral("vowel"),
                          Quoted(q.kana), fixes[0], fixes[1]));
    }
    return true;
  }

  std::vector<Finding>* findings_;
};

}  // namespace

SetSource ParseSetSource(std::string_view utf8, std::vector<Finding>* findings) {
  Parser parser(findings);
  SetSource source;
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  const std::vector<std::string_view> lines = SplitLines(utf8, LineEnds::kLf);

  int questionLines = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const int lineNo = static_cast<int>(n + 1);
    const std::optional<QString> line = parser.Decode(lineNo, lines[n]);
    if (!line) continue;
    if (n < 2) {
      parser.HeadLine(lineNo, *line);
      (n == 0 ? source.title : source.comment) = *line;
      continue;
    }
    if (line->isEmpty() || line->startsWith(u'#')) continue;
    ++questionLines;
    if (std::optional<SourceQuestion> q = parser.Question(lineNo, *line)) {
      source.questions.push_back(std::move(*q));
    }
  }
  parser.CheckCount(lines.size(), questionLines);
  return source;
}

// Takes the keys as ParseSetSource left them; the reading and the kana do not reach the file.
std::string BuildSetFile(const SetSource& source) {
  QuestionSet set{source.title, source.comment, {}};
  for (const SourceQuestion& q : source.questions) {
    set.Questions.push_back({q.word, q.keys, q.keepSpelling ? kTrue : kFalse});
  }
  return QuestionFileBytes(set);
}

std::vector<Finding> RewriteWarnings(const SetSource& source) {
  // Every preference True, then each one alone: as the game loads a set, from
  // the file's base spelling in one run of the rewrite.
  std::vector<std::pair<KeyPrefs, QString>> settings = {
      {AllPrefs(kTrue), QStringLiteral("every preference True")}};
  for (std::size_t i = 0; i < kKeyPrefFields.size(); ++i) {
    KeyPrefs one;
    one.*kKeyPrefFields[i] = kTrue;
    const std::string_view name = PreferenceName(static_cast<int>(i));
    settings.push_back(
        {one, QStringLiteral("only %1 True")
                  .arg(QLatin1String(name.data(), static_cast<qsizetype>(name.size())))});
  }
  std::vector<Finding> warnings;
  for (const SourceQuestion& q : source.questions) {
    if (q.keepSpelling) continue;
    for (const auto& [prefs, name] : settings) {
      QString shown = q.keys;
      RewriteKeys(shown, prefs);
      const auto wanted = ReadingToKeys(q.kana, ChosenSpellings(prefs));
      if (wanted && shown != *wanted) {
        warnings.push_back(
            {q.line, Finding::Kind::Warning,
             QStringLiteral("with %1 the game shows the keys %2, not %3: its spelling rewrite "
                            "cannot follow this reading; consider another word")
                 .arg(name, Quoted(shown), Quoted(*wanted))});
        break;
      }
    }
  }
  return warnings;
}

}  // namespace romaflux
