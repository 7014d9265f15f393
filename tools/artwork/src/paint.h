#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

// Shared drawing helpers: fonts, a seeded random source, texture and light.

struct Rng {
    explicit Rng(quint32 seed) : state(seed * 2654435761u + 12345u) {}
    quint32 next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double uni() { return (next() & 0xFFFFFF) / double(0x1000000); }
    double range(double a, double b) { return a + (b - a) * uni(); }
    int pick(int n) { return int(next() % quint32(n)); }
    bool chance(double p) { return uni() < p; }
    quint32 state;
};

void loadFonts();
QFont blackletterFont(double px);
QFont scriptFont(double px, bool bold = false);
QFont sansFont(double px, bool bold = false, bool italic = false);
QFont heavyFont(double px, bool italic = false); // stands in for Arial Black
QFont serifFont(double px, bool bold = false, bool italic = false);

// Pictures are drawn at a scale: a canvas of w x h layout pixels holds w * s x h * s
// image pixels and carries s as its device pixel ratio, so painters keep the
// layout's coordinates and draw every shape and letter at the finer grid. The
// helpers below that work on pixels take their widths and radii in layout
// pixels and scale them by the image's ratio.
void setDrawingScale(double scale);
double drawingScale();
QImage canvas(int w, int h, QColor fill = Qt::white);
QSizeF layoutSize(const QImage &img);           // the image's size in layout pixels
QImage layerFor(const QImage &img);             // transparent, the image's pixel size and scale
QRect imagePixels(const QRect &layout, double scale); // a layout rectangle in image pixels
void setupPainter(QPainter &p);

QColor mix(QColor a, QColor b, double t);
void addNoise(QImage &img, double amount, quint32 seed);
void addGrain(QImage &img, double amount, quint32 seed, double scale); // blotchy, blotches of `scale` layout pixels
void vignette(QImage &img, double strength, QColor edge = Qt::black);
void fadeEdgesToWhite(QImage &img, int left, int top, int right, int bottom); // widths in layout pixels
QImage greyscale(const QImage &img, double contrast = 1.0);
QImage blurred(const QImage &img, int radius); // radius in layout pixels
void tint(QImage &img, QColor colour, double amount);

// Text as a path so it can be outlined, filled with gradients, rotated.
QPainterPath textPath(const QString &text, const QFont &font, QPointF baseline);
void drawText(QPainter &p, const QString &text, const QFont &font, QPointF baseline,
              const QBrush &fill, const QPen &outline = Qt::NoPen);
double textWidth(const QString &text, const QFont &font);
void drawTextCentred(QPainter &p, const QString &text, const QFont &font, QPointF centreBaseline,
                     const QBrush &fill, const QPen &outline = Qt::NoPen);
void drawSoftShadow(QImage &img, const QPainterPath &shape, QPointF offset, int blur, double alpha);
// The same for an image that already has a painter open on it: drawn through that painter.
void drawSoftShadow(QPainter &p, const QImage &img, const QPainterPath &shape, QPointF offset, int blur,
                    double alpha);

// Figures and scenes used by several pictures.
struct Person {
    QPointF head;      // centre of the head
    double r = 10;     // head radius; the body scales with it
    QColor skin {232, 190, 160};
    QColor hair {80, 50, 30};
    QColor shirt {200, 40, 40};
    QColor trousers {50, 50, 70};
    int arms = 0;      // 0 down, 1 right arm up, 2 both up, 3 holding a glass, 4 both hands on a shoulder load,
                       // 5 playing a guitar slung across the body, 6 left arm up, 7 raising a glass beside the head
                       // in the left hand, -1 none (the caller draws them)
    QColor guitar {205, 120, 40};
    bool face = true;  // false: seen from behind
    bool legs = false;
    int hairStyle = 0; // 0 short, 1 long, 2 cap, 3 bald-ish, 4 braids
    bool glasses = false;
    bool sunglasses = false;
    double smile = 1;
    int costume = 0;   // 1 dirndl, 2 lederhosen
    bool vest = false; // high-visibility vest
    double soot = 0;   // 0..1, black smears on the face
    // What to draw: the back layer (legs, raised arms, torso) and the front
    // layer (neck, arms in front of the body, head). A load carried on the
    // shoulders goes between the two.
    enum Layer { Back = 1, Front = 2 };
    int layers = Back | Front;
};
void paintPerson(QPainter &p, const Person &person);

struct CrowdStyle {
    QColor haze {60, 40, 40};
    double hazeAmount = 0.5;  // how much the back rows fade into the haze
    QVector<QColor> shirts;
    double armsUp = 0.2;
    double glasses = 0.15;    // of those who keep their arms down, how many hold a glass
    double facing = 0.6;
    double minR = 4, maxR = 16;
    // Glasses raised beside the head, and every raised arm or glass kept only
    // where its owner's head and the arm beside it stay in sight, so that none
    // floats or rises from behind somebody else.
    bool armsWithOwners = false;
};
void paintCrowd(QPainter &p, QRectF area, Rng &rng, const CrowdStyle &style, int rows = 7);
void paintTentRoof(QPainter &p, QRectF area, QColor canvasA, QColor canvasB, QColor light,
                   Rng &rng);
void paintLightBulbs(QImage &img, QPointF from, QPointF to, double sag, int count, QColor colour);
void paintFairTree(QPainter &p, QPointF base, double height, Rng &rng);
void paintSky(QPainter &p, QRectF area, QColor top, QColor bottom, Rng &rng, int clouds);
