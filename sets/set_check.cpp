#include "sets/set_check.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/cp932.h"
#include "core/errors.h"
#include "core/files.h"
#include "questions/key_rewrite.h"
#include "questions/question_loader.h"
#include "romaji/kana_reader.h"
#include "romaji/kana_romaji.h"
#include "sets/messages.h"

namespace romaflux {
namespace {

// Line ends and tabs written as \r, \n and \t, so that every finding
// stays on one output line.
QString OneLine(const QString& text) {
  QString shown = text;
  shown.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
  shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  shown.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
  return shown;
}

QString Quoted(const QString& text) {
  return QLatin1Char('"') + OneLine(text) + QLatin1Char('"');
}

Finding Warning(int line, const QString& message) {
  return {line, Finding::Kind::Warning, message};
}

// Line ends as the game takes them: CR LF or a lone CR ends a line, an LF
// alone is part of it.
void CheckLineEnds(std::string_view bytes, std::vector<Finding>* findings) {
  const LineEndCounts ends = CountLineEnds(bytes);
  const int bareLf = ends.BareLfs;
  const int loneCr = ends.LoneCrs;
  const int firstBareLf = ends.FirstBareLfLine;
  const int firstLoneCr = ends.FirstLoneCrLine;
  const bool anyCr = ends.Crs > 0;
  if (bareLf > 0 && !anyCr) {
    findings->push_back(Warning(
        firstBareLf, QStringLiteral("the lines end with LF alone (%1 of them), which the game does "
                                    "not take as line ends, so it reads the whole file as one "
                                    "line; save it with CR LF line ends, or make it with "
                                    "\"romaflux-sets make\"")
                         .arg(bareLf)));
  } else if (bareLf > 0) {
    findings->push_back(Warning(
        firstBareLf,
        QStringLiteral("an LF without a CR before it does not end a line in the game but becomes "
                       "part of this line (%1 in the file, the first here); end every line "
                       "with CR LF")
            .arg(bareLf)));
  }
  if (loneCr > 0) {
    findings->push_back(Warning(
        firstLoneCr,
        QStringLiteral("a CR without an LF after it ends this line in the game, though most "
                       "editors do not show a line end there (%1 in the file, the first here); "
                       "end every line with CR LF")
            .arg(loneCr)));
  }
}

// The game's lines of the decoded text, however many there are.
std::vector<QString> GameLines(const QString& text) {
  std::vector<QString> lines;
  LineReader reader(text, LineEnds::kCr);
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  return lines;
}

bool HasBeyondAscii(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; });
}

void CheckEncoding(std::string_view bytes, const std::vector<QString>& lines,
                   std::vector<Finding>* findings) {
  if (LooksLikeUtf8(bytes)) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!HasBeyondAscii(lines[i])) continue;
      const QString shown = lines[i].left(12);
      findings->push_back(Warning(
          static_cast<int>(i + 1),
          QStringLiteral("the file looks like UTF-8 text, but the game reads code page 932 "
                         "(Shift_JIS), so this line shows as %1; make the set from a UTF-8 "
                         "source with \"romaflux-sets make\", or convert it with \"iconv -f "
                         "UTF-8 -t CP932\"")
              .arg(Quoted(shown))));
      return;
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].contains(QChar(0xFFFD))) {
      findings->push_back(Warning(static_cast<int>(i + 1),
                                  QStringLiteral("the line holds bytes that are not code page "
                                                 "932 text; the game shows them as \"\uFFFD\"")));
    }
  }
}

// The spellings in which a key string grows longest: shi, chi, tsu, fu take a
// letter more than si, ti, tu, hu, and zya, zyu, zye, zyo, fyi, fye one more
// than ja, ju, je, jo, fi, fe.
KeyPrefs LongestPrefs() {
  KeyPrefs prefs;
  prefs.Shi = prefs.Chi = prefs.Tsu = prefs.Fu = kTrue;
  return prefs;
}

// The key string the player sees at its longest, over the spellings.
QString LongestSpelling(const QuestionEntry& q) {
  if (IsTrue(q.NoRewrite)) return q.Keys;
  QString longest = q.Keys;
  for (const KeyPrefs& prefs : {AllPrefs(kFalse), AllPrefs(kTrue), LongestPrefs()}) {
    QString keys = q.Keys;
    RewriteKeys(keys, prefs);
    if (keys.size() > longest.size()) longest = keys;
  }
  return longest;
}

// The first character that no key of a keyboard types (kana, kanji), or -1:
// the play window takes raw keys, never an input method's text.
qsizetype FirstUntypable(const QString& keys) {
  for (qsizetype i = 0; i < keys.size(); ++i) {
    if (keys.at(i).unicode() >= 0x80) return i;
  }
  return -1;
}

// Where unmarked keys stop being romaji that the game follows, or -1: where
// its reader stops, so that the judge falls back to the keys as written; or
// a capital or control character, which sets only hold for keys marked to be
// typed as written.
qsizetype NotFollowedFrom(const QString& keys) {
  qsizetype stop = keys.size();
  if (ReadKanaUnits(keys, &stop)) stop = keys.size();
  for (qsizetype i = 0; i < stop; ++i) {
    const QChar c = keys.at(i);
    if (c.isUpper() || c.unicode() < 0x20 || c.unicode() == 0x7f) return i;
  }
  return stop < keys.size() ? stop : -1;
}

void CheckQuestions(const QuestionSet& set, const std::vector<QString>& lines,
                    std::vector<Finding>* findings) {
  if (set.QuestionTitle.isEmpty()) {
    findings->push_back(Warning(1, QStringLiteral("the title is empty: the game then takes the set "
                                                  "for no set chosen and will not start it")));
  }
  std::map<std::pair<QString, QString>, int> seen;
  for (std::size_t i = 0; i < set.Questions.size(); ++i) {
    const QuestionEntry& q = set.Questions[i];
    const int number = static_cast<int>(i + 1);
    const int numberLine = 3 * number + 1;
    const int keysLine = numberLine + 2;
    const auto [at, fresh] = seen.emplace(std::make_pair(q.Word, q.Keys), number);
    if (!fresh) {
      findings->push_back(Warning(numberLine, QStringLiteral("question %1 repeats question %2 (%3)")
                                                  .arg(number)
                                                  .arg(at->second)
                                                  .arg(OneLine(q.Word))));
    }
    if (const qsizetype control = FirstControl(q.Word); control >= 0) {
      findings->push_back({numberLine + 1, Finding::Kind::Error,
                           HoldsControlText(QStringLiteral("the word"), false, q.Word, control)});
    }
    if (q.Keys.isEmpty()) {
      findings->push_back(Warning(keysLine, QStringLiteral("the keys line is empty, so the "
                                                           "question cannot be typed")));
      continue;
    }
    if (const qsizetype bad = FirstUntypable(q.Keys); bad >= 0) {
      QString message = QStringLiteral("the keys %1 hold %2, which no key of the keyboard types, "
                                       "so the question can never be typed")
                            .arg(Quoted(q.Keys), NamedCharacter(q.Keys.at(bad)));
      if (const auto romaji = ReadingToKeys(q.Keys, kBaseSpelling)) {
        message += QStringLiteral("; write them in romaji: %1").arg(Quoted(*romaji));
      }
      findings->push_back({keysLine, Finding::Kind::Error, message});
    } else if (const qsizetype control = FirstControl(q.Keys); control >= 0) {
      findings->push_back({keysLine, Finding::Kind::Error,
                           HoldsControlText(QStringLiteral("the keys"), true, q.Keys, control)});
    } else if (!IsTrue(q.NoRewrite)) {
      if (const qsizetype stop = NotFollowedFrom(q.Keys); stop >= 0) {
        findings->push_back(Warning(
            keysLine, QStringLiteral("the keys %1 do not read as romaji from %2 on; if they are "
                                     "to be typed as written, put \"E\" after the number on "
                                     "line %3")
                          .arg(Quoted(q.Keys), Quoted(q.Keys.mid(stop)))
                          .arg(numberLine)));
      }
    }
    const QString longest = LongestSpelling(q);
    if (longest.size() > kKeyLineHalfSizeChars) {
      findings->push_back(Warning(
          keysLine, QStringLiteral("the keys take %1 characters%2, so the key line draws them below "
                                   "half size; it shows up to %3 at half size or larger")
                        .arg(longest.size())
                        .arg(IsTrue(q.NoRewrite) || longest == q.Keys
                                 ? QString()
                                 : QStringLiteral(" in some spellings (%1)").arg(Quoted(longest)))
                        .arg(kKeyLineHalfSizeChars)));
    }
  }
  // Blank lines at the end are harmless; text after the last question
  // usually means that the count on line 3 is too small.
  const std::size_t used = 3 + 3 * set.Questions.size();
  for (std::size_t k = used; k < lines.size(); ++k) {
    if (lines[k].isEmpty()) continue;
    findings->push_back(Warning(
        static_cast<int>(k + 1),
        QStringLiteral("the file goes on after question %1, the last one that line 3 counts; "
                       "the game never reads this line or the ones after it")
            .arg(set.Questions.size())));
    break;
  }
}

}  // namespace

std::vector<Finding> CheckSetFile(std::string_view bytes, const QString& fileName) {
  std::vector<Finding> findings;
  CheckLineEnds(bytes, &findings);
  const QString text = DecodeCp932(bytes);
  const std::vector<QString> lines = GameLines(text);
  CheckEncoding(bytes, lines, &findings);
  try {
    const QuestionSet set = ParseQuestionFile(bytes, fileName);
    CheckQuestions(set, lines, &findings);
  } catch (const RuntimeError& error) {
    Finding f{error.Place().Line, Finding::Kind::Error, error.Place().What,
              NumberOf(error.Number())};
    // A number line such as "2e": the game names only the number it expected.
    const int at = f.line - 1;
    if (at >= 3 && at < static_cast<int>(lines.size()) &&
        lines[static_cast<std::size_t>(at)].endsWith(u'e') && (at - 3) % 3 == 0) {
      f.message += QStringLiteral("; the mark of keys typed as written is a capital \"E\"");
    }
    findings.push_back(f);
  }
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return findings;
}

}  // namespace romaflux
