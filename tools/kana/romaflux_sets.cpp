// romaflux_sets: makes the shipped question sets from their UTF-8 sources.
//   romaflux_sets generate SOURCE.tsv OUTPUT   write the code page 932 set file
//   romaflux_sets check SOURCE.tsv FILE        exit 1 when FILE differs from SOURCE
//   romaflux_sets stats SOURCE.tsv             how often each spelling group occurs
//   romaflux_sets spell SOURCE.tsv PREFS       every key string in the spelling PREFS,
//                                              22 letters T or F in KeyPrefs order
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <QString>
#include <QStringList>

#include "tools/kana/kana_romaji.h"
#include "tools/kana/set_source.h"
#include "tools/kana/spelling_coverage.h"

namespace {

bool ReadAll(const char* path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int Fail(const QStringList& problems) {
  for (const QString& p : problems) std::fprintf(stderr, "%s\n", p.toUtf8().constData());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace romaflux;
  if (argc < 3) {
    std::fprintf(stderr, "usage: romaflux_sets generate|check|stats SOURCE [FILE]\n");
    return 2;
  }
  const std::string command = argv[1];
  std::string sourceBytes;
  if (!ReadAll(argv[2], &sourceBytes)) return Fail({QStringLiteral("cannot read ") + argv[2]});
  QStringList problems;
  const SetSource source = ParseSetSource(QString::fromUtf8(sourceBytes), &problems);
  if (!problems.isEmpty()) return Fail(problems);

  if (command == "stats") {
    std::printf("%zu questions\n", source.questions.size());
    for (const GroupCoverage& g : SpellingCoverage(source)) {
      std::printf("%-6s questions %3d  vowel %3d  n %3d  double %3d  long %3d  start %3d\n", g.name,
                  g.questions, g.afterVowel, g.afterN, g.doubled, g.afterLong, g.atStart);
    }
    return 0;
  }
  if (argc != 4) return Fail({QStringLiteral("missing FILE")});
  if (command == "spell") {
    const std::string letters = argv[3];
    if (letters.size() != kKeyPrefFields.size()) return Fail({QStringLiteral("PREFS: 22 letters")});
    KeyPrefs prefs;
    for (std::size_t i = 0; i < letters.size(); ++i)
      prefs.*kKeyPrefFields[i] = ToBool16(letters[i] == 'T');
    for (const SourceQuestion& q : source.questions) {
      const QString keys =
          q.keepSpelling ? q.keys : KanaToRomaji(q.reading, prefs).value_or(QString());
      std::printf("%s\n", keys.toUtf8().constData());
    }
    return 0;
  }
  if (command == "generate") {
    const std::string bytes = BuildSetFile(source);
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return Fail({QStringLiteral("cannot write ") + argv[3]});
    return 0;
  }
  if (command == "check") {
    std::string fileBytes;
    if (!ReadAll(argv[3], &fileBytes)) return Fail({QStringLiteral("cannot read ") + argv[3]});
    const QStringList differences = CheckSetFile(source, fileBytes);
    return differences.isEmpty() ? 0 : Fail(differences);
  }
  return Fail({QStringLiteral("unknown command")});
}
