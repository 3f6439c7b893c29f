/*
 * Turns the counters of an ended session into speeds and a correct rate, words them for the player
 * and steers what happens next. FinishSession drives it: ComputeStatistics writes its results into
 * the shared GameState, and the record and the text functions come after because they read them
 * there. The texts look again at the counters to tell a true zero from a missing value, so the
 * counters must stay untouched until the last box has been answered.
 */
#include "core/finish.h"

#include "core/errors.h"
#include "core/game_state.h"
#include "core/number_text.h"
#include "core/services.h"
#include "core/session.h"
#include "core/session_log.h"

namespace romaflux {

namespace {

constexpr int kTicksPerSecond = 20;

// A quotient without a value (nothing typed, nothing played) is stored as 0,
// never NaN or infinity; its text says "---" instead (see the *Text functions).
float QuotientOrZero(double dividend, double divisor) {
  if (divisor == 0) return 0.0f;
  return static_cast<float>(dividend / divisor);
}

// The same difference that ComputeStatistics divides by. It is zero only when the give-up came
// with the clock still full; without a give-up TicksAtGiveUp is 0 and the whole session counts.
bool HasSpeed(const GameState& game) {
  return SessionTicks(game) - game.Counters.TicksAtGiveUp != 0;
}
bool HasCorrectRate(const GameState& game) {
  return game.Counters.TypedKeys != 0;
}

// The picture with its number part replaced by "---".
QString NoValue(QStringView pattern) {
  // Only the leading run is dropped, so a "%" after a space survives: "###.## %" becomes "--- %".
  qsizetype end = 0;
  while (end < pattern.size() && QStringView(u"#0.%").contains(pattern[end])) ++end;
  return QStringLiteral("---") + pattern.sliced(end).toString();
}

}  // namespace

// The stored 0 alone cannot decide this: a session played without one correct key has a speed and
// reads ".000 Key / s", not "---".
QString KeysPerSecondText(const GameState& game) {
  return HasSpeed(game) ? FormatPicture(game.KeysPerSecond, kSpeedPicture) : NoValue(kSpeedPicture);
}

QString KeysPerMinuteText(const GameState& game) {
  return HasSpeed(game) ? FormatPicture(game.KeysPerMinute, kSpeedMinPicture)
                        : NoValue(kSpeedMinPicture);
}

QString CorrectRateText(const GameState& game) {
  return HasCorrectRate(game) ? FormatPicture(game.CorrectRate, kRatePicture)
                              : NoValue(kRatePicture);
}

void ComputeStatistics(GameState& game) {
  game.CorrectRate = QuotientOrZero(game.Counters.CorrectKeys, game.Counters.TypedKeys);
  // Multiplied in 64 bits, then narrowed with a check, so a product too large for 32 bits raises
  // an error instead of wrapping. 300 correct keys over 2400 ticks give 6000 / 2400 = 2.5 keys per
  // second and 150 per minute.
  const std::int32_t product = CheckedNarrow<std::int32_t>(
      static_cast<long long>(game.Counters.CorrectKeys) * kTicksPerSecond);
  const std::int32_t ticksPlayed = CheckedNarrow<std::int32_t>(
      static_cast<long long>(SessionTicks(game)) - game.Counters.TicksAtGiveUp);
  game.KeysPerSecond = QuotientOrZero(product, ticksPlayed);
  game.KeysPerMinute = static_cast<float>(static_cast<double>(game.KeysPerSecond) * 60.0);
}

QString CustomSummaryText(const GameState& game) {
  const QString crlf = QStringLiteral("\r\n");
  const QChar tab = u'\t';
  QString text;
  text += QStringLiteral(u"終了です") + crlf;
  text += QStringLiteral("Score:") + tab + tab + ScoreText(game.Counters.Score) + crlf;
  text += QStringLiteral("MaxCombo:") + tab + ComboText(game.Counters.MaxCombo) + crlf;
  text += QStringLiteral("InputSpeed:") + crlf;
  text += tab + KeysPerSecondText(game) + crlf;
  text += tab + KeysPerMinuteText(game) + crlf;
  text += QStringLiteral("CorrectRate:") + crlf;
  text += tab + CorrectRateText(game) + crlf;
  text += QStringLiteral(u"再戦しますか？");
  return text;
}

QString RankingScoreText(const GameState& game) {
  const QString crlf = QStringLiteral("\r\n");
  return QStringLiteral(u"終了です") + crlf + QStringLiteral("Score:") + crlf + u'\t' +
         ScoreText(game.Counters.Score) + crlf + QStringLiteral("MaxCombo:") + crlf + u'\t' +
         ComboText(game.Counters.MaxCombo);
}

// The score bands run downwards, so the lowest limit above the score wins: 12000 passes the tests
// down to 20000 and keeps that line. The combo rules follow and may replace it: with a best combo
// of 100 the same score gets the combo line instead.
QString ChooseVerdict(const GameState& game) {
  const float score = game.Counters.Score;
  const int maxCombo = game.Counters.MaxCombo;
  const double typedTenth = game.Counters.TypedKeys / 10.0;
  QString verdict;
  // In order; a later rule that holds overwrites an earlier one.
  if (score < 100000) verdict = QStringLiteral(u"相当な腕ですな。感服です。");
  if (score < 50000) verdict = QStringLiteral(u"作者を超えました。");
  if (score < 30000) verdict = QStringLiteral(u"20000点突破！！ 腕疲れないの？");
  if (score < 20000) verdict = QStringLiteral(u"10000点突破！ 次は20000点を目指そう。");
  if (score < 10000) verdict = QStringLiteral(u"目指すは10000点！ ファイト！");
  if (score < 5000) verdict = QStringLiteral(u"まだ道は長いぞ！ がんばれ！");
  if (score < 0) verdict = QStringLiteral(u"さあ、もうちょっと真剣にやってみようか？");
  // Tenths are kept, so 205 typed keys give 20.5, which beats a best combo of 20 but not one of
  // 21.
  if (score < 2000 && typedTenth > maxCombo) {
    verdict = QStringLiteral(u"確実に打ち込んでコンボをつなげてみよう。");
  }
  if (score >= 5000 && maxCombo < 50) verdict = QStringLiteral(u"ミスタイプに気をつけて！");
  if (score < 15000 && maxCombo >= 100) verdict = QStringLiteral(u"100コンボ突破！ その調子で！");
  // Equality means a single unbroken combo covered every typed key. From 100000 points on, the two
  // score rules below replace this line.
  if (score > 50000 && maxCombo == game.Counters.TypedKeys) {
    verdict = QStringLiteral(u"すべてをコンボでつなぐとは・・・恐れ入ります。");
  }
  if (score >= 100000 && score < 150000) {
    verdict = QStringLiteral(u"まさにあなたはロマフラックス！！");
  }
  if (score >= 150000) verdict = QStringLiteral(u"難しい問題を自作してみてはいかが？");
  // Last, so giving up outranks any score or combo.
  if (IsTrue(game.Counters.GaveUp))
    verdict = QStringLiteral(u"次回は中断しないで最後までやり通そう。");
  return verdict;
}

void FinishSession(GameState& game, Session& session, Services& services, FinishHost& host) {
  ComputeStatistics(game);
  host.RecordSession(MakeSessionRecord(game, session.Log()));

  if (!IsTrue(game.CustomMode)) {
    // Stored before the first box opens, since timers keep firing while a box waits.
    session.Vars().VerdictText = ChooseVerdict(game);
    services.MessageBox(RankingScoreText(game), MsgButtons::Ok, MsgIcon::Information);
    services.MessageBox(session.Vars().VerdictText, MsgButtons::Ok, MsgIcon::None);
    host.ShowEndDialog();
    host.ClosePlayWindow();
    return;
  }

  const MsgAnswer answer =
      services.MessageBox(CustomSummaryText(game), MsgButtons::YesNo, MsgIcon::Information);
  if (answer != MsgAnswer::Yes) {
    // EndProgram never returns, so the call below is reached only with the return option on.
    if (!game.Settings.ReturnToSelMode) services.EndProgram(0);
    host.ReturnToModeSelection();
    return;
  }

  // Reset keeps TicksLeft, so the countdown has to be restarted separately; the three statistics
  // keep their values until the next finish.
  game.Counters.Reset();
  session.RestartCountdown();  // a full session ahead
}

}  // namespace romaflux
