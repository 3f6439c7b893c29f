/*
 * Builds the game's two text dialogs, the help and the first-run welcome, and centres each over
 * the window it was asked from. HelpHtml joins fixed Japanese text with the two folder paths, and
 * the HelpWindow constructor loads the result once, so later openings show the same page. Both
 * constructors use CloseButton for the way out, and both OpenOver methods start the placement
 * before show() and return without waiting for the player. The owner learns of the closing through
 * QDialog's finished signal.
 */
#include "ui/help_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/app_icon.h"
#include "ui/frame_placement.h"
#include "ui/look.h"
#include "ui/title_bar.h"

namespace romaflux {

namespace {

// Help windows are of text: their size follows the screen's DPI as the
// game's windows do, and the help may be made larger.
constexpr int kHelpWidthTwips = 8400;
// At 96 DPI a pixel is 15 twips, so the help opens at 560 by 520 pixels.
constexpr int kHelpHeightTwips = 7800;
// 400 pixels at 96 DPI, for the text alone: the height follows from the wrapped lines.
constexpr int kWelcomeWidthTwips = 6000;

// Appends to layout, so it must be called after the text widget is added for the button to stand
// below it. The box is the dialog's child and is deleted with it. The reject role leads a click to
// QDialog::reject, the same way out as Escape, so finished is emitted either way.
QPushButton* CloseButton(QDialog& dialog, QLayout& layout) {
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* close = buttons->addButton(QStringLiteral(u"閉じる"), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("CloseHelp"));
  close->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout.addWidget(buttons);
  return close;
}

// A folder name may hold characters that HTML gives a meaning to, such as an ampersand; escaped,
// they show as they are.
QString Escaped(const QString& text) {
  return text.toHtmlEscaped();
}

}  // namespace

QString HelpHtml(const QString& dataFolder, const QString& playerFolder) {
  QString html;
  html += QStringLiteral(u"<h2>Romaflux の遊び方</h2>"
                         u"<p>日本語の言葉と、それを打つローマ字のキーが出ます。キーを順に打ってください。"
                         u"正しいキーはそのときのコンボ（続けて正しく打った数）だけ点になり、"
                         u"間違えると 10 点減ってコンボが切れます。1 秒打たなくてもコンボは切れます。"
                         u"言葉を打ち終えるとその長さがボーナスになり、次の言葉が出ます。"
                         u"Shift を押しながら打った正しいキーは 2 倍です。</p>"
                         u"<p><b>Escape</b> で一時停止し、もう一度 Escape で同じ問題から再開します"
                         u"（止めている間は時間もコンボも進まず、キーは数えません）。"
                         u"もういい で途中でやめられます。<b>F1</b> でいつでもこのヘルプが開きます"
                         u"（ゲーム中は一時停止します）。</p>");
  html += QStringLiteral(u"<h3>モード</h3><ul>"
                         u"<li><b>ランキングモード</b>：組み込みの問題 Words を 2 分間。"
                         u"名前を入れて遊び、上位 3 位に入ればランキングに記録できます。</li>"
                         u"<li><b>カスタムモード</b>：一覧から選んだ問題セット（*.RXW）で遊びます。"
                         u"練習時間（1分・2分・3分・5分）を選べ、終わるたびにもう一度遊べます。</li></ul>");
  html += QStringLiteral(u"<h3>設定</h3><ul>"
                         u"<li>キーボード表を表示する：次に打つキーを光らせます（Shift が要るときは青）。</li>"
                         u"<li>どの綴りでも正解にする：shi でも si でも、入力メソッドが受け付ける綴りなら正解。</li>"
                         u"<li>終わったらモード選択に戻る：終わるたびにこの最初の窓に戻ります。</li>"
                         u"<li>読みを表示する・ローマ字を隠す・ミスを表示する：遊ぶ窓に出すもの。</li>"
                         u"<li>指の色を表示する：キーボード表のキーを、打つ指ごとの色で示します。</li>"
                         u"<li>表示の大きさ：遊ぶ窓とキーボード表を 150%・200% に大きくします。</li>"
                         u"<li>キー設定：シ を shi と si のどちらで打つかなど 22 の綴りを選びます。"
                         u"ヘボン式・訓令式のボタンで一度に選べます。"
                         u"「次回からカスタムモードで表示しない」にチェックすると、カスタムモードの前に開きません"
                         u"（スタートオプションのキー設定ボタンからはいつでも開けます）。</li></ul>"
                         u"<p>選んだ設定は次に起動したときも残ります。</p>");
  html += QStringLiteral(u"<h3>コース</h3>"
                         u"<p>カスタムモードの一覧にある 01-あ行.RXW から 20-短い文.RXW まで、"
                         u"番号の順に練習するコースです。はじめての方は 01-あ行.RXW から。"
                         u"「終わったらモード選択に戻る」なら、終わると次のセットが選ばれています。</p>");
  html += QStringLiteral(u"<h3>成績と苦手練習</h3>"
                         u"<p>最初の窓の 成績 ボタン（Alt+S）で、これまでの記録（速さと正確さの推移、"
                         u"キーごとのミス、苦手なかな）を見られます。記録がたまると、よく間違えるかなを"
                         u"集めた問題セット 苦手練習.RXW が作られ、カスタムモードの一覧に出ます。</p>");
  html += QStringLiteral(u"<h3>ファイルの場所</h3>"
                         u"<p>ランキング（RX1.LK〜RX3.LK）、キー設定（Keys.RXC）、設定（Romaflux.ini）、"
                         u"記録（History.sqlite）、苦手練習.RXW は、今回は次のフォルダにあります：<br><tt>");
  // The path goes inside an element that the text before it opens and the text after it closes, so
  // these appends must keep their order.
  html += Escaped(dataFolder);
  html += QStringLiteral(u"</tt></p><p>自分で作った問題セット（*.RXW）は、自分のフォルダ <tt>");
  html += Escaped(playerFolder);
  html += QStringLiteral(u"</tt> に置くと一覧に出ます。問題セットは付属の romaflux-sets で作れます"
                         u"（README を参照）。</p>");
  return html;
}

HelpWindow::HelpWindow(const QString& dataFolder, const QString& playerFolder) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(kHelpCaption.toString());
  setWindowIcon(AppIcon());
  setFont(DefaultWindowFont());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  text_ = new QTextBrowser(this);
  text_->setObjectName(QStringLiteral("HelpText"));
  // Inside the game: no link leads out of it.
  text_->setOpenLinks(false);
  text_->setHtml(HelpHtml(dataFolder, playerFolder));
  layout->addWidget(text_);
  CloseButton(*this, *layout)->setFocus();
  // Only a starting size: the player may change it.
  resize(TwipsToPixelsX(kHelpWidthTwips), TwipsToPixelsY(kHelpHeightTwips));
}

// The same window is opened again and again, so it is first scrolled back to the top from wherever
// the reader left it. If it is already visible, or opener is null, no placement is started; a help
// window the player has moved stays where it is and is only raised.
void HelpWindow::OpenOver(QWidget* opener) {
  text_->moveCursor(QTextCursor::Start);
  text_->ensureCursorVisible();
  if (opener != nullptr && !isVisible()) {
    // This window is listed first because the placement stops when the first window hides, so
    // closing the help ends it. The lambda keeps opener as a plain pointer, which must stay valid
    // while the placement is pending.
    placement_.Start({this, opener}, [this, opener] { CentreFrameOn(*this, OuterRect(*opener)); });
  }
  show();
  raise();
  activateWindow();
}

QString HelpWindow::PlainText() const {
  return text_->toPlainText();
}

WelcomeWindow::WelcomeWindow() {
  setObjectName(QStringLiteral("WelcomeWindow"));
  setWindowTitle(kWelcomeCaption.toString());
  setWindowIcon(AppIcon());
  setFont(DefaultWindowFont());
  // Of a fixed size: a close box only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(this);
  text->setObjectName(QStringLiteral("WelcomeText"));
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  text->setText(QStringLiteral(u"Romaflux へようこそ。\n\n"
                               u"はじめての方は、カスタムモードを選んで、一覧にあるコースの最初のセット"
                               u"「01-あ行.RXW」から練習しましょう。\n\n"
                               u"F1 キーで、いつでもヘルプ（遊び方・設定・ファイルの場所）が開きます。"));
  // Word wrap needs a known width to break the lines at; the layout's SetFixedSize below then fits
  // the dialog to the resulting height.
  text->setFixedWidth(TwipsToPixelsX(kWelcomeWidthTwips));
  layout->addWidget(text);
  CloseButton(*this, *layout)->setFocus();
  layout->setSizeConstraint(QLayout::SetFixedSize);
  GiveOwnTitleBar(*this);
}

void WelcomeWindow::OpenOver(QWidget& opener) {
  // Placed anew on every call, even when already visible, unlike the help.
  placement_.Start({this, &opener}, [this, &opener] { CentreFrameOn(*this, OuterRect(opener)); });
  show();
  raise();
  activateWindow();
}

}  // namespace romaflux
