#pragma once

#include "app/splash_frames.h"

#include <QTimer>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace kvl {

class RandomSource;

struct SplashTimings {
    int OpeningMs = 1200;    // the opening transition, before the hint shows
    int FrameMs = 500;       // one step of the helmet animation
    int AutoStartMs = 15000; // the program starts by itself after this
};

// A helmet picture drawn by the program: each of the 32 NFL teams' slots has
// its own colours (not any team's logo).
QPixmap HelmetPicture(int index, const QSize& size);

// The splash screen: helmets running around the edge, the title, a hint and
// a large start button. A click anywhere or Enter starts the program (once
// the hint shows), Esc ends it, and it starts by itself after 15 seconds.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    SplashScreen(RandomSource& random, SplashTimings timings = {}, QWidget* parent = nullptr);

    int StartIndex() const { return start_; }
    const std::array<int, kSplashFrames>& Frames() const { return frames_; }
    bool HintShown() const;

Q_SIGNALS:
    void StartRequested();
    void EndRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill(bool skipPicture30);
    void Step();
    void RequestStart();

    SplashTimings timings_;
    int start_ = 0;
    std::array<int, kSplashFrames> frames_{};
    std::array<QLabel*, kSplashFrames> pictures_{};
    QLabel* hint_;
    QPushButton* startButton_;
    QTimer animation_;
    QTimer autoStart_;
    bool started_ = false;
    bool shownOnce_ = false;
};

} // namespace kvl
