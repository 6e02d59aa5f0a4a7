// A bare Qt window showing one label, the floor for the start-up figure: with
// TOLVANE_EXIT_AFTER_PAINT set it leaves right after its first frame is drawn, as Tolvane
// does (see src/app/main.cpp).
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

class Label : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        // The frame goes to the screen once every widget is drawn; leave after that.
        if (!m_painted && qEnvironmentVariableIsSet("TOLVANE_EXIT_AFTER_PAINT")) {
            m_painted = true;
            QTimer::singleShot(0, this, [] {
                std::fflush(stdout);
                ::_exit(0);
            });
        }
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Label label(QStringLiteral("A bare window"));
    label.resize(640, 480);
    label.show();
    return QApplication::exec();
}
