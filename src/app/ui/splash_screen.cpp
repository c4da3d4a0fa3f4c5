/*
 * Shows the opening splash: 26 helmet pictures drawn in code from a table of colour pairs, ringed
 * around the title, with a start button and a hint that appear after the opening delay. A
 * repeating timer steps the starting frame back and refills every picture, so the helmets run
 * around the edge. A single-shot timer starts the program after the auto-start delay. Clicks on
 * the window or on any filtered label, Enter, the button and the auto-start timer all go through
 * RequestStart, which emits StartRequested at most once; Esc emits EndRequested.
 */
#include "app/ui/splash_screen.h"

#include "platform/random_source.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace kvl {
namespace {

// Invented colour pairs, one per helmet slot: shell and stripe.
constexpr std::array<std::pair<QRgb, QRgb>, kHelmetPictures> kHelmetColours = {{
    {0x97233F, 0xFFFFFF}, {0xA71930, 0x000000}, {0x241773, 0x9E7C0C}, {0x00338D, 0xC60C30},
    {0x0085CA, 0x101820}, {0x0B162A, 0xC83803}, {0xFB4F14, 0x000000}, {0x311D00, 0xFF3C00},
    {0x041E42, 0x869397}, {0xFB4F14, 0x002244}, {0x0076B6, 0xB0B7BC}, {0x203731, 0xFFB612},
    {0x03202F, 0xA71930}, {0x002C5F, 0xA2AAAD}, {0x006778, 0xD7A22A}, {0xE31837, 0xFFB81C},
    {0x0080C6, 0xFFC20E}, {0x003594, 0xFFA300}, {0x008E97, 0xFC4C02}, {0x4F2683, 0xFFC62F},
    {0x002244, 0xC60C30}, {0xD3BC8D, 0x101820}, {0x0B2265, 0xA71930}, {0x125740, 0xFFFFFF},
    {0xA5ACAF, 0x000000}, {0x004C54, 0xA5ACAF}, {0xFFB612, 0x101820}, {0xAA0000, 0xB3995D},
    {0x002244, 0x69BE28}, {0xD50A0A, 0xFF7900}, {0x4B92DB, 0x0C2340}, {0x5A1414, 0xFFB612},
}};

} // namespace

QPixmap HelmetPicture(int index, const QSize& size) {
    // The index wraps over the table, so with 32 slots index 35 takes the colours of slot 3.
    const auto& [shell, stripe] = kHelmetColours[std::size_t(index % kHelmetPictures)];
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath helmet;
    // Every coordinate is a fraction of the size, so the same outline scales to any picture size.
    helmet.moveTo(w * 0.15, h * 0.75);
    helmet.cubicTo(w * 0.05, h * 0.2, w * 0.75, h * 0.05, w * 0.9, h * 0.45);
    helmet.lineTo(w * 0.9, h * 0.8);
    helmet.lineTo(w * 0.15, h * 0.8);
    helmet.closeSubpath();
    p.setPen(QPen(QColor(0x202020), 1.5));
    p.setBrush(QColor(shell));
    p.drawPath(helmet);
    // Pen widths scale with the width but have floors. At the 64-pixel width used here the stripe
    // is 3.84 wide and the mask 2.56, both above their minimums of 2 and 1.5.
    p.setPen(QPen(QColor(stripe), qMax(2.0, w * 0.06)));
    p.drawLine(QPointF(w * 0.3, h * 0.22), QPointF(w * 0.78, h * 0.4));
    // The face mask.
    p.setPen(QPen(QColor(0x909090), qMax(1.5, w * 0.04)));
    p.drawLine(QPointF(w * 0.9, h * 0.5), QPointF(w * 0.98, h * 0.5));
    p.drawLine(QPointF(w * 0.9, h * 0.68), QPointF(w * 0.98, h * 0.68));
    p.drawLine(QPointF(w * 0.98, h * 0.45), QPointF(w * 0.98, h * 0.8));
    return picture;
}

// start_ is drawn at random, so the ring begins at a different frame each run.
SplashScreen::SplashScreen(RandomSource& random, SplashTimings timings, QWidget* parent)
    : QWidget(parent), timings_(timings), start_(random.Between(0, 27)),
      hint_(new QLabel(QStringLiteral("Click anywhere (or press Enter) to start."), this)),
      startButton_(new QPushButton(QStringLiteral("Start"), this)) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Korvella"));
    setWindowFlag(Qt::FramelessWindowHint);

    // Eight helmets along the top and the bottom, five down each side.
    auto* grid = new QGridLayout(this);
    grid->setSpacing(4);
    int n = 0;
    // Labels are placed clockwise from the top-left: the top row left to right, the right column
    // down, the bottom row right to left, then the left column up. That makes 8 + 5 + 8 + 5 = 26
    // labels, so the order of pictures_ follows the ring. Each label gets the event filter, so a
    // click on a helmet also starts the program.
    auto place = [&](int row, int column) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("imgHelmet%1").arg(n));
        label->setFixedSize(64, 56);
        label->installEventFilter(this);
        grid->addWidget(label, row, column);
        pictures_[std::size_t(n++)] = label;
    };
    for (int c = 0; c < 8; ++c) {
        place(0, c);
    }
    for (int r = 1; r <= 5; ++r) {
        place(r, 7);
    }
    for (int c = 7; c >= 0; --c) {
        place(6, c);
    }
    for (int r = 5; r >= 1; --r) {
        place(r, 0);
    }

    auto* title = new QLabel(QStringLiteral("Korvella 2022"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    big.setPointSize(28);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    title->installEventFilter(this);
    hint_->setObjectName(QStringLiteral("lblHint"));
    hint_->setAlignment(Qt::AlignCenter);
    // The hint stays hidden until the opening has run, and RequestStart ignores everything while
    // it is hidden.
    hint_->setVisible(false);
    hint_->installEventFilter(this);
    startButton_->setObjectName(QStringLiteral("cmdStart"));
    startButton_->setMinimumSize(180, 60);
    startButton_->setVisible(false);
    connect(startButton_, &QPushButton::clicked, this, &SplashScreen::RequestStart);
    grid->addWidget(title, 2, 1, 1, 6);
    grid->addWidget(startButton_, 3, 3, 1, 2, Qt::AlignCenter);
    grid->addWidget(hint_, 4, 1, 1, 6);

    animation_.setInterval(timings_.FrameMs);
    connect(&animation_, &QTimer::timeout, this, &SplashScreen::Step);
    autoStart_.setSingleShot(true);
    autoStart_.setInterval(timings_.AutoStartMs);
    // With the default 1200 ms opening and 15000 ms auto start, the hint is showing by then, so
    // this request is honoured.
    connect(&autoStart_, &QTimer::timeout, this, [this] {
        animation_.stop();
        RequestStart();
    });
    // The first fill passes true for skipPicture30; each animation step passes false.
    Fill(true);
}

void SplashScreen::Fill(bool skipPicture30) {
    frames_ = SplashFrameIndexes(start_, skipPicture30);
    for (int i = 0; i < kSplashFrames; ++i) {
        pictures_[std::size_t(i)]->setPixmap(HelmetPicture(frames_[std::size_t(i)], {64, 56}));
    }
}

void SplashScreen::Step() {
    // Moving start_ back and refilling shifts every picture one place along the ring.
    start_ = PreviousSplashStart(start_);
    Fill(false);
}

bool SplashScreen::HintShown() const {
    return hint_->isVisible();
}

void SplashScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show starts the timers, so the auto-start countdown runs from the first show
    // and a later show restarts nothing.
    if (shownOnce_) {
        return;
    }
    shownOnce_ = true;
    autoStart_.start();
    // The hint and the start button appear once the opening has run.
    QTimer::singleShot(timings_.OpeningMs, this, [this] {
        hint_->setVisible(true);
        startButton_->setVisible(true);
        startButton_->setFocus();
        animation_.start();
    });
}

void SplashScreen::RequestStart() {
    // started_ lets the start signal fire only once, and requests made before the hint shows are
    // dropped.
    if (started_ || !HintShown()) {
        return;
    }
    started_ = true;
    animation_.stop();
    autoStart_.stop();
    Q_EMIT StartRequested();
}

void SplashScreen::mousePressEvent(QMouseEvent*) {
    RequestStart();
}

bool SplashScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        RequestStart();
        // The press is consumed, so the filtered title, hint or helmet label does nothing else
        // with it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SplashScreen::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        RequestStart();
        return;
    case Qt::Key_Escape:
        animation_.stop();
        autoStart_.stop();
        Q_EMIT EndRequested();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace kvl
