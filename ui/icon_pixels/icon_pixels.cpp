// Build step: turns the icon's PNG files into ARGB32 pixel arrays compiled
// into the game, so that showing the first window decodes no image. Any
// image read at run time makes Qt load every image format plugin first.
//   icon_pixels OUT.cpp IN.png...
#include <cstdio>

#include <QFile>
#include <QImage>
#include <QTextStream>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: icon_pixels OUT.cpp IN.png...\n");
    return 2;
  }
  QFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[1]);
    return 1;
  }
  QTextStream text(&out);
  text << "// Made by ui/icon_pixels from data/icons; not to be edited.\n"
          "#include \"ui/app_icon_pixels.h\"\n\nnamespace romaflux {\n\nnamespace {\n\n";
  QString table;
  for (int i = 2; i < argc; ++i) {
    const QImage image = QImage(QString::fromLocal8Bit(argv[i])).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
      std::fprintf(stderr, "icon_pixels: cannot read %s\n", argv[i]);
      return 1;
    }
    text << "const std::uint32_t kPixels" << i << "[] = {";
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        text << (x % 8 == 0 ? "\n    " : " ") << "0x" << QString::number(line[x], 16) << "u,";
      }
    }
    text << "\n};\n\n";
    table += QStringLiteral("    {%1, %2, kPixels%3},\n").arg(image.width()).arg(image.height()).arg(i);
  }
  text << "}  // namespace\n\nconst IconPixels kAppIconPixels[] = {\n" << table
       << "};\nconst int kAppIconPixelsCount = " << (argc - 2) << ";\n\n}  // namespace romaflux\n";
  text.flush();
  return out.error() == QFileDevice::NoError ? 0 : 1;
}
