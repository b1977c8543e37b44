#pragma once
// The borderless start-up picture.

#include <QPixmap>
#include <QWidget>

namespace velt {

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

}  // namespace velt
