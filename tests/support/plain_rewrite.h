// The spelling rewrite in its plainest form, written independently of the
// optimised rewriter so that the tests and the fuzz target can compare the
// two: every row of the table in order, each a left-to-right scan that
// resumes behind each replacement.
#pragma once

#include <QString>
#include <QStringView>

#include "core/game_state.h"
#include "questions/key_rewrite.h"

// The oracle's own branches would only lead a fuzzer astray.
#if defined(__clang__)
#define ROMAFLUX_ORACLE __attribute__((no_sanitize("coverage")))
#else
#define ROMAFLUX_ORACLE
#endif

namespace romaflux::testing {

// Every occurrence of from in text, scanning on behind each replacement.
ROMAFLUX_ORACLE inline void ReplaceEverywhere(QString& text, const QString& from,
                                              const QString& to) {
  qsizetype at = from.isEmpty() ? -1 : text.indexOf(from);
  if (at < 0) return;
  QString out = text.first(at);
  while (at >= 0) {
    out += to;
    const qsizetype after = at + from.size();
    at = text.indexOf(from, after);
    out += QStringView(text).sliced(after, (at < 0 ? text.size() : at) - after);
  }
  text = out;
}

ROMAFLUX_ORACLE inline QString PlainRewrite(QString keys, const KeyPrefs& prefs) {
  for (const RewriteRow& row : RewriteTable()) {
    const bool on = prefs.*row.Field != 0;
    const QString& from = on ? row.FalseText : row.TrueText;
    const QString& to = on ? row.TrueText : row.FalseText;
    if (row.Scope == RewriteScope::Everywhere) {
      ReplaceEverywhere(keys, from, to);
    } else if (keys.startsWith(from)) {
      keys = to + keys.sliced(from.size());
    }
  }
  return keys;
}

}  // namespace romaflux::testing
