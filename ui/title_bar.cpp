#include "ui/title_bar.h"

#include <algorithm>
#include <cstdio>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLibrary>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QWindow>

#include "core/files.h"
#include "ui/frame_placement.h"
#include "ui/look.h"

namespace romaflux {

namespace {

// The bar's height, the height of a caption row of the windows.
constexpr int kBarTwips = 330;
constexpr char kBarName[] = "TitleBar";
constexpr char kBodyName[] = "TitleBarBody";

// By name: the bar has no meta-object of its own for findChild to tell it by.
TitleBar* BarOf(const QWidget& window) {
  return dynamic_cast<TitleBar*>(
      window.findChild<QWidget*>(QLatin1String(kBarName), Qt::FindDirectChildrenOnly));
}

// The close button: a cross in the bar's text colour, shaded under the
// pointer and while pressed.
class CloseCross final : public QAbstractButton {
 public:
  explicit CloseCross(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("TitleBarClose"));
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QStringLiteral(u"閉じる"));
  }

 protected:
  void enterEvent(QEnterEvent* event) override {
    update();
    QAbstractButton::enterEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    update();
    QAbstractButton::leaveEvent(event);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QColor ink = palette().color(QPalette::WindowText);
    if (isDown() || underMouse()) {
      QColor shade = ink;
      shade.setAlphaF(isDown() ? 0.35f : 0.2f);
      painter.fillRect(rect(), shade);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height()) * 0.36;
    const QPointF centre = QRectF(rect()).center();
    painter.setPen(QPen(ink, std::max(1.0, height() / 14.0), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(-side / 2, -side / 2), centre + QPointF(side / 2, side / 2));
    painter.drawLine(centre + QPointF(-side / 2, side / 2), centre + QPointF(side / 2, -side / 2));
  }
};

// The module to ask; empty until named or first asked.
QString& WaylandModule() {
  static QString path;
  return path;
}

}  // namespace

QString WaylandModulePath(const QString& programFolder) {
  return JoinPath(programFolder, QStringLiteral("modules/romaflux_wayland"));
}

void UseWaylandModule(const QString& modulePath) {
  WaylandModule() = modulePath;
}

bool CompositorDecoratesWindows(const QString& modulePath) {
  // Kept loaded, as a library loaded by Qt stays.
  QLibrary module(modulePath);
  const auto decorates =
      reinterpret_cast<CompositorDecoratesFunction>(module.resolve(kCompositorDecoratesSymbol));
  if (decorates == nullptr) {
    std::fprintf(stderr, "romaflux: cannot ask the compositor about title bars: %s\n",
                 module.errorString().toLocal8Bit().constData());
    return true;
  }
  return decorates() != 0;
}

bool QtDrawsTitleBars() {
  static const bool draws = [] {
    // Qt's own switch for its Wayland title bars, read as Qt reads it. Where
    // the compositor offers decorations Qt asks for them and draws none.
    if (qEnvironmentVariableIntValue("QT_WAYLAND_DISABLE_WINDOWDECORATION") != 0) return false;
    // On X the window manager draws them, known at no cost to start-up.
    if (qGuiApp->nativeInterface<QNativeInterface::QX11Application>() != nullptr) return false;
    if (CanPlaceWindows()) return false;
    if (WaylandModule().isEmpty()) {
      WaylandModule() = WaylandModulePath(QCoreApplication::applicationDirPath());
    }
    return !CompositorDecoratesWindows(WaylandModule());
  }();
  return draws;
}

void GiveOwnTitleBar(QWidget& window) {
  if (!QtDrawsTitleBars() || BarOf(window) != nullptr) return;
  // Without CustomizeWindowHint: with it and a button hint Qt drops the
  // frameless hint again.
  window.setWindowFlags((window.windowFlags() & ~Qt::CustomizeWindowHint) |
                        Qt::FramelessWindowHint);
  new TitleBar(window);
}

int OwnTitleBarHeight(const QWidget& window) {
  if (BarOf(window) == nullptr) return 0;
  return TwipsRect(0, 0, 0, kBarTwips, WindowScale(window)).height();
}

void LowerControlsBelowTitleBar(QWidget& window) {
  TitleBar* bar = BarOf(window);
  if (bar == nullptr || window.findChild<QWidget*>(QLatin1String(kBodyName),
                                                   Qt::FindDirectChildrenOnly) != nullptr) {
    return;
  }
  // A control that has the focus loses it when it moves to another parent.
  QWidget* focus = window.focusWidget();
  auto* body = new QWidget(&window);
  body->setObjectName(QLatin1String(kBodyName));
  const int top = OwnTitleBarHeight(window);
  body->setGeometry(0, top, window.width(), window.height() - top);
  const QObjectList children = window.children();
  for (QObject* child : children) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control == nullptr || control == bar || control == body || control->isWindow()) continue;
    const QRect place = control->geometry();
    control->setParent(body);
    control->setGeometry(place);
  }
  if (focus != nullptr && focus != &window) focus->setFocus(Qt::OtherFocusReason);
}

TitleBar::TitleBar(QWidget& window) : QWidget(&window), window_(window) {
  setObjectName(QLatin1String(kBarName));
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(true);
  // It keeps its font at the window's scale itself.
  KeepOwnFont(*this);
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("TitleBarCaption"));
  caption_->setTextFormat(Qt::PlainText);
  caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
  KeepOwnFont(*caption_);
  auto* close = new CloseCross(this);
  close_ = close;
  // The window's own close: its closeEvent decides, as for the compositor's.
  connect(close, &QAbstractButton::clicked, &window_, &QWidget::close);
  window_.installEventFilter(this);
  Colour();
  Fit();
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_) {
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::WindowTitleChange:
        Fit();
        break;
      case QEvent::ActivationChange:
      case QEvent::PaletteChange:
        Colour();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  event->accept();
  if (QWindow* handle = window_.windowHandle()) handle->startSystemMove();
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click on a title bar maximises elsewhere; these windows keep
  // their one size.
  event->accept();
}

void TitleBar::Fit() {
  // A layout lies below the bar.
  const int height = OwnTitleBarHeight(window_);
  QMargins margins = window_.contentsMargins();
  if (margins.top() != height) {
    margins.setTop(height);
    window_.setContentsMargins(margins);
  }
  setGeometry(0, 0, window_.width(), height);
  raise();
  const QFont font = ScaledFont(DefaultWindowFont(), WindowScale(window_));
  setFont(font);
  caption_->setFont(font);
  close_->setGeometry(width() - height, 0, height, height);
  const int indent = TwipsRect(0, 0, 90, 0, WindowScale(window_)).width();
  const QRect room(indent, 0, std::max(0, close_->x() - 2 * indent), height);
  caption_->setGeometry(room);
  caption_->setText(QFontMetrics(font).elidedText(window_.windowTitle(), Qt::ElideRight,
                                                  room.width()));
}

void TitleBar::Colour() {
  const QPalette& window = window_.palette();
  QPalette bar = palette();
  QColor background;
  QColor ink;
  if (window_.isActiveWindow()) {
    // The selection colour, or its nearest shade under which its text stays
    // readable, as the play window's key line.
    ink = window.color(QPalette::HighlightedText);
    background = ReadableShade(window.color(QPalette::Highlight), ink);
  } else {
    background = window.color(QPalette::Mid);
    ink = ReadableShade(window.color(QPalette::WindowText), background);
  }
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    bar.setColor(group, QPalette::Window, background);
    bar.setColor(group, QPalette::WindowText, ink);
  }
  setPalette(bar);
}

}  // namespace romaflux
