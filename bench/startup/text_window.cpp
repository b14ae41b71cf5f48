// The bare window with the login screen's texts in the app's own font (regular and bold Chinese):
// how much of a start-up is the font library's first text, which a bare window never draws.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

namespace {
QFont appFont(int pixels, bool bold)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(320, 568);
    struct Line {
        const char* text;
        int pixels;
        bool bold;
    };
    const Line lines[] = {{"汀岚经纪人", 26, true}, {"请输入手机号", 15, false}, {"请输入密码", 15, false},
                          {"登录", 17, false},      {"注册账号", 14, false},     {"忘记密码?", 14, false}};
    int y = 60;
    for (const Line& line : lines) {
        auto* label = new QLabel(QString::fromUtf8(line.text), &window);
        label->setFont(appFont(line.pixels, line.bold));
        label->setGeometry(20, y, 280, 40);
        y += 54;
    }
    window.show();
    return QApplication::exec();
}
