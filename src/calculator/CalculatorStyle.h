#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace calculator {

// The calculator's colours and artwork in one place. Artwork comes from the app package by name;
// where the package has no such image, a drawn stand-in of the same size and role is used, so the
// screens look finished either way.
class CalculatorStyle {
public:
    static QColor gray() { return QColor::fromRgbF(0.5, 0.5, 0.5); }
    static QColor separator() { return QColor::fromRgbF(0.9, 0.9, 0.9); }
    static QColor red() { return QColor(229, 57, 53); }
    static QColor redPressed() { return QColor(198, 40, 40); }
    static QColor barAccent() { return QColor(239, 101, 26); }
    static QColor resultBackground() { return QColor(242, 242, 242); }

    enum class Art {
        Back,            // "back_n.png", 20 × 30
        ToggleLeftN,     // "FangDai_titileBtn_L_n"
        ToggleLeftP,     // "FangDai_titileBtn_L_p"
        ToggleRightN,    // "FangDai_titileBtn_R_n"
        ToggleRightP,    // "FangDai_titileBtn_R_p"
        KindMarkN,       // "FangDai_selectBT1_ n"
        KindMarkP,       // "FangDai_selectBT1_ p"
        MethodMarkN,     // "FangDai_selectBT_ n"
        MethodMarkP,     // "FangDai_selectBT_ p"
        InputUnderline,  // "FangDai_input", 48 × 3
        DownArrow,       // "FangDai_down", 12 × 8
        RedButtonN,      // "btn_red_n"
        RedButtonP,      // "btn_red_p"
    };
    static QString nameOf(Art art);
    // The package's image, or the drawn stand-in.
    static QImage image(Art art);
    // The size of the title toggle's halves (from "FangDai_titileBtn_L_p").
    static QSize toggleHalfSize();
};

}  // namespace calculator
