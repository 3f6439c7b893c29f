// A one-line label drawn in parts, each in a colour of its own: the play
// window's key line (the keys typed, a wrong key, the keys to come) and its
// reading line (the kana typed, the rest). The line is shrunk to fit as a
// whole; text() is the whole line as shown.
#pragma once

#include <vector>

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>

namespace romaflux {

class PartsLabel final : public QLabel {
 public:
  struct Part {
    QString Text;
    QColor Color;  // invalid: the label's text colour
    QColor Back;   // invalid: the label's own background
    friend bool operator==(const Part&, const Part&) = default;
  };

  // fullFont is the line's font when the text fits, at its window's scale; alignment is left or
  // centred, always vertically centred. A left-aligned line keeps an indent
  // of half an "x" of fullFont, as a framed label gives its text.
  PartsLabel(QWidget* parent, const QFont& fullFont, Qt::Alignment alignment);

  // The parts to draw, in the font that fits them all into TextRect(): the
  // full font when it fits, else tightened or smaller (FittingFont).
  void SetParts(std::vector<Part> parts);
  void SetLine(const QString& text) { SetParts({{text, {}, {}}}); }
  const std::vector<Part>& Parts() const { return parts_; }

  // Where the text is drawn: inside the frame, after the indent.
  QRect TextRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetIndentFor(const QFont& full);
  // The font that fits whole, the parts' text, into TextRect().
  void Fit(const QString& whole);

  QFont fullFont_;
  QFont scaledFull_;
  bool fullFontFits_ = false;  // the line shown fits in scaledFull_
  std::vector<Part> parts_;
};

}  // namespace romaflux
