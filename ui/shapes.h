// The drawn controls of the ranking tables: rectangles and one-pixel rules.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace romaflux {

// A rectangle with a one-pixel border; filled with fill when it has one,
// otherwise see-through.
class ShapeBox final : public QWidget {
 public:
  ShapeBox(QWidget* parent, QColor fill, QColor border);
  QColor Fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
  QColor border_;
};

// A horizontal or vertical line between two twip points of its parent.
class RuleLine final : public QWidget {
 public:
  RuleLine(QWidget* parent, int x1, int y1, int x2, int y2);
};

// A frame with its caption on the top border line, the caption's background
// cut out of the line. Background and caption colours come from its palette
// (Window and WindowText); the children keep their own.
class CaptionFrame : public QWidget {
 public:
  CaptionFrame(const QString& caption, QWidget* parent);
  QString Caption() const { return caption_; }
  // Where the caption is drawn, with its background cut out of the line, in
  // the frame's coordinates.
  QRect CaptionBox() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:

  QString caption_;
};

}  // namespace romaflux
