/*
 * Runs the calculator screen, where a toggle in the navigation bar switches between a loan page
 * and a tax page. The loan page holds three forms in the same place, of which the chosen loan kind
 * shows one; the tax form is rebuilt each time its page is chosen. Option choices live in the
 * label texts themselves: a picker writes them through the delegate call, and the start buttons
 * read them back together with the typed amounts. A computation's outcome then becomes an alert, a
 * pushed result screen or nothing. Loading order matters, since building the button rows already
 * triggers their actions.
 */
#include "calculator/FangDaiViewController.h"

#include "calculator/CalculatorBarItems.h"
#include "calculator/CalculatorOptions.h"
#include "calculator/CalculatorStyle.h"
#include "calculator/CalculatorTexts.h"
#include "calculator/ChoseTypeViewController.h"
#include "calculator/FangResultViewController.h"
#include "calculator/TaxCalculation.h"
#include "calculator/TaxInputFilter.h"
#include "platform/views/AlertView.h"
#include "platform/core/Application.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/ProgressHUD.h"
#include "platform/views/TapGestureRecognizer.h"
#include "platform/views/View.h"
#include "ui/FormFocus.h"

#include <QScrollArea>

namespace calculator {

namespace {

using Art = CalculatorStyle::Art;

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

int screenWidth()
{
    return platform::Application::screenWidth();
}

int screenHeight()
{
    return platform::Application::screenHeight();
}

// The page takes ownership of the content through setWidget and leaves its size alone, so content
// taller than the page can still be scrolled although both scroll bars are hidden.
QScrollArea* makePage(QWidget* parent, platform::View* content)
{
    auto* page = new QScrollArea(parent);
    page->setFrameShape(QFrame::NoFrame);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->setWidgetResizable(false);
    // The page shows the form; only its fields take the keyboard focus, so a click between them
    // never leaves the focus on the page.
    page->setFocusPolicy(Qt::NoFocus);
    page->setWidget(content);
    return page;
}

// Accepts null because closeKeyBoad passes the tax fields too, and those do not exist until the
// tax page is first chosen.
void endEditing(platform::TextField* field)
{
    if (field)
        field->resignFirstResponder();
}

// Accepts null because the first shangAction and oneBtnAction run while the later buttons of their
// rows have not been created yet.
void setSelected(platform::Button* button, bool selected)
{
    if (button)
        button->setSelected(selected);
}

void setHidden(platform::View* view, bool hidden)
{
    if (view)
        view->setHidden(hidden);
}

// A kind or method button: clear, gray title, black when chosen.
platform::Button* makeChoiceButton(QWidget* parent, const QRectF& frame, const char* title)
{
    auto* button = new platform::Button(frame, parent);
    button->setTitle(u8(title));
    button->setTitleFont(platform::Label::systemFont(15));
    button->setTitleColor(CalculatorStyle::gray(), platform::Button::Normal);
    button->setTitleColor(Qt::black, platform::Button::Selected);
    return button;
}

// The underline mark of a kind or method button; it shows the chosen one and takes no taps.
platform::Button* makeMark(QWidget* parent, const QRectF& frame, Art normal, Art selected)
{
    auto* mark = new platform::Button(frame, parent);
    mark->setBackgroundImage(CalculatorStyle::image(normal), platform::Button::Normal);
    mark->setBackgroundImage(CalculatorStyle::image(selected), platform::Button::Selected);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A line under the chosen button, not a control: the keys pass it by as taps do.
    mark->setFocusPolicy(Qt::NoFocus);
    return mark;
}

platform::Label* makeLabel(QWidget* parent, const QRectF& frame, const QString& text, qreal fontSize = 15)
{
    auto* label = new platform::Label(frame, parent);
    label->setFontSize(fontSize);
    label->setText(text);
    label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

}  // namespace

FangDaiViewController::FangDaiViewController() = default;

FangDaiViewController::~FangDaiViewController()
{
    // The fields go with the view after this object; they must not call back into it.
    for (platform::TextField* field :
         {m_shangZong.data(), m_gongZong.data(), m_gongDai.data(), m_shangDai.data(), m_shuiFeiDanJia.data(),
          m_shuiFeiMianJi.data()}) {
        if (field)
            field->setDelegate(nullptr);
    }
}

std::shared_ptr<FangDaiViewController> FangDaiViewController::init()
{
    return std::make_shared<FangDaiViewController>();
}

// ---- Loading ----------------------------------------------------------------------------------

void FangDaiViewController::viewDidLoad()
{
    setTitle(u8(texts::kCalculatorTitle));
    initCustomNavgationBar();
    // Must come before the forms are added: each of them dereferences m_options for its starting
    // labels.
    creatDataArray();

    const int w = screenWidth();
    const int h = screenHeight();
    view()->setBackgroundColor(CalculatorStyle::resultBackground());

    // Loan page.
    m_loanContent = new platform::View(QRectF(0, 0, w, h + 10));
    m_loanContent->setBackgroundColor(CalculatorStyle::resultBackground());
    m_userContentView = makePage(view(), m_loanContent);
    new platform::TapGestureRecognizer(m_loanContent, [this](platform::TapGestureRecognizer&) { closeKeyBoad(); });

    // Tax page, above the loan page, hidden until chosen.
    m_taxContent = new platform::View(QRectF(0, 0, w, h + 10));
    m_taxContent->setBackgroundColor(CalculatorStyle::resultBackground());
    m_shuiFeiContentView = makePage(view(), m_taxContent);
    m_shuiFeiContentView->hide();

    layoutPages();
    // Content keeps its fixed size; only the two scrolling pages follow the view when its layout
    // changes. Passing this as context ends the connection with the controller.
    connect(view(), &platform::View::layoutChanged, this, [this] { layoutPages(); });

    // The forms come before the button rows because buildKindRow calls shangAction, which shows
    // and hides the forms through setKind. In the other order there would be no forms yet for that
    // call to set.
    addShangyeView();
    addGongjiView();
    addZuheView();
    buildKindRow();
    buildMethodRow();
}

// Both pages get the same rectangle, the hidden one included, so switching pages needs no further
// layout.
void FangDaiViewController::layoutPages()
{
    const QRect bounds = view()->rect();
    if (m_userContentView)
        m_userContentView->setGeometry(bounds);
    if (m_shuiFeiContentView)
        m_shuiFeiContentView->setGeometry(bounds);
}

void FangDaiViewController::initCustomNavgationBar()
{
    const QSize half = CalculatorStyle::toggleHalfSize();
    auto* holder = new platform::View(QRectF(0, 0, 2 * half.width(), half.height()));

    m_LButton = new platform::Button(QRectF(0, 0, half.width(), half.height()), holder);
    m_LButton->setBackgroundImage(CalculatorStyle::image(Art::ToggleLeftN), platform::Button::Normal);
    m_LButton->setBackgroundImage(CalculatorStyle::image(Art::ToggleRightP), platform::Button::Selected);
    m_LButton->setTitle(u8(texts::kLoanPage));
    m_LButton->setTitleColor(Qt::red, platform::Button::Normal);
    m_LButton->setTitleColor(Qt::white, platform::Button::Selected);
    m_LButton->setSelected(true);
    m_LButton->addTarget([this] { titleButtonPressed(m_LButton); });
    // A title that needs more room than the artwork widens the button, while a short one keeps the
    // artwork's size. The right button is placed only after this, from the final width.
    m_LButton->resize(m_LButton->sizeHint().expandedTo(half));

    // QRect::right() is the left edge plus the width minus one, so the added 1 makes the halves
    // touch: with a width of 76, right() is 75 and the second half starts at 76.
    m_RButton = new platform::Button(QRectF(m_LButton->geometry().right() + 1, 0, half.width(), half.height()), holder);
    m_RButton->setBackgroundImage(CalculatorStyle::image(Art::ToggleRightN), platform::Button::Normal);
    m_RButton->setBackgroundImage(CalculatorStyle::image(Art::ToggleLeftP), platform::Button::Selected);
    m_RButton->setTitle(u8(texts::kTaxPage));
    m_RButton->setTitleColor(Qt::red, platform::Button::Normal);
    m_RButton->setTitleColor(Qt::white, platform::Button::Selected);
    m_RButton->setSelected(false);
    m_RButton->addTarget([this] { titleButtonPressed(m_RButton); });
    m_RButton->resize(m_RButton->sizeHint().expandedTo(half));
    // The holder was sized for two plain halves; it grows here to whatever the titles made of the
    // buttons, so neither is cut off.
    holder->resize(m_RButton->geometry().right() + 1, std::max(m_LButton->height(), m_RButton->height()));

    navigationItem().titleView = holder;
    // The controller's own navigation item holds this action, so a strong pointer would form a
    // cycle and keep the screen alive for good. Locking it in the action also keeps the controller
    // alive until the pop has returned.
    std::weak_ptr<FangDaiViewController> weak = weakAs<FangDaiViewController>();
    navigationItem().leftBarButtonItem = makeBackItem([weak] {
        if (auto self = weak.lock())
            self->leftBarBtnAction();
    });
    navigationItemChanged();
}

void FangDaiViewController::creatDataArray()
{
    // Points at the process-wide tables, which outlive this screen and are not deleted by it.
    m_options = &CalculatorOptions::shared();
}

void FangDaiViewController::buildKindRow()
{
    const int w = screenWidth();
    auto* row = new platform::View(QRectF(0, 15, w, 49), m_loanContent);
    row->setBackgroundColor(Qt::white);
    auto* title = makeLabel(row, QRectF(0, 0, 80, 47), u8("  贷款类别"));
    title->setTextColor(CalculatorStyle::gray());

    // The title takes 80 points and each choice a quarter of the width. At 320 points that is 80 +
    // 3 * 80 = 320, an exact fit; a narrower screen would push the third button past the edge.
    const qreal q = w / 4.0;
    // The mark is created before its button, so the button lies above it where the two overlap
    // between y 45 and 47.
    m_shangDaiBtnS = makeMark(row, QRectF(80 - 10, 45, q, 2), Art::KindMarkN, Art::KindMarkP);
    m_shangDaiBtn = makeChoiceButton(row, QRectF(80, 0, q, 47), "商贷");
    m_shangDaiBtn->addTarget([this] { shangAction(); });
    m_shangDaiBtnS->setSelected(true);
    m_shangDaiBtn->setSelected(true);
    // Sets the starting kind and reveals its form. The fund and combined buttons are still null
    // here, which setSelected tolerates; without this call m_jiSuanType would stay unset until a
    // tap.
    shangAction();
    m_gongBtnS = makeMark(row, QRectF(80 + q - 10, 45, q, 2), Art::KindMarkN, Art::KindMarkP);
    m_gongBtn = makeChoiceButton(row, QRectF(80 + q, 0, q, 47), "公积金");
    m_gongBtn->addTarget([this] { gongAction(); });
    m_zuHeBtnS = makeMark(row, QRectF(80 + 2 * q - 10, 45, q, 2), Art::KindMarkN, Art::KindMarkP);
    m_zuHeBtn = makeChoiceButton(row, QRectF(80 + 2 * q, 0, q, 47), "组合");
    m_zuHeBtn->addTarget([this] { zuHeAction(); });
    auto* line = makeLabel(row, QRectF(10, 47, w - 20, 1), QString());
    line->setBackgroundColor(CalculatorStyle::separator());
}

void FangDaiViewController::buildMethodRow()
{
    const int w = screenWidth();
    // The row starts where the kind row ends, at 15 + 49 = 64.
    m_view2 = new platform::View(QRectF(0, 64, w, 49), m_loanContent);
    m_view2->setBackgroundColor(Qt::white);
    new platform::TapGestureRecognizer(m_view2, [this](platform::TapGestureRecognizer&) { closeKeyBoad(); });
    auto* title = makeLabel(m_view2, QRectF(0, 0, 80, 47), u8("  还款方式"));
    title->setTextColor(CalculatorStyle::gray());

    // The two methods share what the title leaves: at 320 points each gets (320 - 80) / 2 = 120,
    // so they start at 80 and 200.
    const qreal half = (w - 80) / 2.0;
    m_oneBtn = makeChoiceButton(m_view2, QRectF(80, 0, half, 47), texts::kEqualInstalments);
    m_oneBtn->addTarget([this] { oneBtnAction(); });
    m_oneBtnS = makeMark(m_view2, QRectF(80 - 10, 45, half, 2), Art::MethodMarkN, Art::MethodMarkP);
    m_oneBtn->setSelected(true);
    m_oneBtnS->setSelected(true);
    // Gives m_huanKuanType its starting value, which loanInputs passes on. It runs before the
    // second button exists, again relying on the null checks.
    oneBtnAction();
    m_twoBtn = makeChoiceButton(m_view2, QRectF(80 + half, 0, half, 47), texts::kEqualPrincipal);
    m_twoBtn->addTarget([this] { twoBtnAction(); });
    m_twoBtnS = makeMark(m_view2, QRectF(80 + half - 10, 45, half, 2), Art::MethodMarkN, Art::MethodMarkP);
}

// ---- The three loan forms ---------------------------------------------------------------------

platform::View* FangDaiViewController::makeFormRoot()
{
    // All three forms take this same rectangle, 16 points below the method row that ends at 64 +
    // 49 = 113. They start hidden so that they do not cover one another before a kind is chosen.
    auto* root = new platform::View(QRectF(0, 129, screenWidth(), 500), m_loanContent);
    root->setBackgroundColor(Qt::transparent);
    root->setHidden(true);
    return root;
}

platform::View* FangDaiViewController::makePanel(QWidget* parent, int height)
{
    auto* panel = new platform::View(QRectF(0, 0, screenWidth(), height), parent);
    panel->setBackgroundColor(Qt::white);
    // The panel covers part of the page's content, so it gets its own recognizer to end editing on
    // a tap between its fields.
    new platform::TapGestureRecognizer(panel, [this](platform::TapGestureRecognizer&) { closeKeyBoad(); });
    return panel;
}

void FangDaiViewController::addRowTitle(QWidget* panel, const char* text, const QRectF& frame)
{
    auto* title = makeLabel(panel, frame, u8(text));
    title->setTextColor(CalculatorStyle::gray());
}

void FangDaiViewController::addSeparator(QWidget* panel, qreal x, qreal y)
{
    auto* line = makeLabel(panel, QRectF(x, y, screenWidth() - 20, 1), QString());
    line->setBackgroundColor(CalculatorStyle::separator());
}

// Builds the typed amount with its underline and unit label. The amount is in units of ten
// thousand yuan, so a text of "20" stands for 200,000 yuan. The controller becomes the field's
// delegate, which is why the destructor has to detach it again.
platform::TextField* FangDaiViewController::addAmountField(QWidget* panel, qreal x, qreal y, const QString& text,
                                                           bool unitLabelRowTop)
{
    auto* field = new platform::TextField(QRectF(x, y, 48, 22), panel);
    field->setBorderStyleNone(true);
    field->setKeyboardType(platform::TextField::Keyboard::DecimalPad);
    field->setNumberUnit(platform::NumberReader::Unit::TenThousandYuan);
    field->setTextColor(Qt::red);
    field->setFontSize(15);
    field->setAlignment(Qt::AlignCenter);
    field->setText(text);
    field->setDelegate(this);
    auto* underline = new platform::ImageView(QRectF(x, y + 22, 48, 3), panel);
    underline->setImage(CalculatorStyle::image(Art::InputUnderline));
    underline->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The unit stands beside the field, on its row.
    const qreal rowTop = unitLabelRowTop ? y - 11 : y - 13;
    makeLabel(panel, QRectF(x + 48, rowTop, 40, 47), u8("万元"));
    return field;
}

// The text shown is also the stored choice: formLabels reads it back for the picker and the
// computation. When black is false the label keeps its own default colour.
platform::Label* FangDaiViewController::addValueLabel(QWidget* panel, const QRectF& frame, const QString& text,
                                                      bool black)
{
    auto* label = makeLabel(panel, frame, text);
    if (black)
        label->setTextColor(Qt::black);
    return label;
}

// An untitled button laid over a value label, so the whole row answers a tap. It has to be added
// after the label to lie on top, and its tag tells chooseAction which list to offer.
void FangDaiViewController::addPickerButton(QWidget* panel, const QRectF& frame, int tag)
{
    auto* button = new platform::Button(frame, panel);
    button->setTag(tag);
    button->addTarget([this, button] { chooseAction(button); });
}

void FangDaiViewController::addArrow(QWidget* panel, qreal y)
{
    auto* arrow = new platform::ImageView(QRectF(screenWidth() - 42, y, 12, 8), panel);
    arrow->setImage(CalculatorStyle::image(Art::DownArrow));
    // The arrow is drawn above the picker button; letting the mouse through means a click on it
    // still opens the picker.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
}

platform::Button* FangDaiViewController::addStartButton(QWidget* parent, qreal y,
                                                       void (FangDaiViewController::*action)())
{
    auto* button = new platform::Button(QRectF(10, y, screenWidth() - 20, 42), parent);
    button->setBackgroundImage(CalculatorStyle::image(Art::RedButtonN), platform::Button::Normal);
    button->setBackgroundImage(CalculatorStyle::image(Art::RedButtonP), platform::Button::Highlighted);
    button->setTitle(u8(texts::kStart));
    button->setTitleColor(Qt::white, platform::Button::Normal);
    button->setTitleColor(Qt::white, platform::Button::Highlighted);
    button->setTitleFont(platform::Label::systemFont(17));
    // The action is a member function called on this controller, so all the start buttons share
    // one look and differ only in what they compute.
    button->addTarget([this, action] { (this->*action)(); });
    return button;
}

void FangDaiViewController::addShangyeView()
{
    const int w = screenWidth();
    // The starting labels come from the option tables, so the forms open with texts that the
    // pickers also offer.
    const LoanFormLabels start = LoanFormLabels::start(*m_options);
    m_shangDaiView = makeFormRoot();
    // The container spans the width so that the full-width panel is not cut off.
    m_sonShangViewTwo = new platform::View(QRectF(0, 8, w, 368), m_shangDaiView);
    auto* panel = makePanel(m_sonShangViewTwo, 147);

    addRowTitle(panel, "  贷款总额", QRectF(0, 0, 80, 47));
    m_shangZong = addAmountField(panel, 100, 11, QString(), true);
    addRowTitle(panel, "  按揭年限", QRectF(0, 47, 80, 47));
    m_shangZongNian = addValueLabel(panel, QRectF(100, 49, 150, 47), start.shangZongNian, false);
    addPickerButton(panel, QRectF(100, 49, w - 100, 47), kTagCommercialTerm);
    addRowTitle(panel, "  贷款利率", QRectF(0, 94, 80, 47));
    m_label2 = addValueLabel(panel, QRectF(100, 98, 200, 47), start.label_2, true);
    addPickerButton(panel, QRectF(100, 98, w, 47), kTagCommercialRate);
    addSeparator(panel, 10, 48);
    addSeparator(panel, 10, 96);
    addArrow(panel, 76);
    addArrow(panel, 123);
    addStartButton(m_sonShangViewTwo, 147 + 10, &FangDaiViewController::jiSuanAction);
    // Reveals this form at once; the setKind call from buildKindRow later confirms it and settles
    // the other two.
    danBtnAction();
}

void FangDaiViewController::addGongjiView()
{
    const int w = screenWidth();
    const LoanFormLabels start = LoanFormLabels::start(*m_options);
    m_gongView = makeFormRoot();
    m_sonGongViewTwo = new platform::View(QRectF(0, 8, w, 368), m_gongView);
    auto* panel = makePanel(m_sonGongViewTwo, 147);

    addRowTitle(panel, "  贷款总额", QRectF(0, 0, 80, 47));
    m_gongZong = addAmountField(panel, 100, 11, QStringLiteral("20"), true);
    addRowTitle(panel, "  按揭年限", QRectF(0, 47, 80, 47));
    m_gongZongNian = addValueLabel(panel, QRectF(100, 49, 150, 47), start.gongZongNian, false);
    addPickerButton(panel, QRectF(100, 49, w - 100, 47), kTagFundTerm);
    addRowTitle(panel, "  贷款利率", QRectF(0, 94, 80, 47));
    // The fund rate is fixed, so this row gets neither a picker button nor an arrow, and the label
    // is not kept for later reading.
    addValueLabel(panel, QRectF(100, 98, 200, 47), u8(texts::kFundRateLabel), false);
    addSeparator(panel, 10, 48);
    addSeparator(panel, 10, 96);
    addArrow(panel, 76);
    addStartButton(m_sonGongViewTwo, 147 + 10, &FangDaiViewController::jiSuanAction);
}

void FangDaiViewController::addZuheView()
{
    const int w = screenWidth();
    const LoanFormLabels start = LoanFormLabels::start(*m_options);
    m_zuHeView = makeFormRoot();
    // Five rows of 49 points make the 245. The panel sits directly on the form root, so it starts
    // 8 points higher than the panels of the other two forms.
    auto* panel = makePanel(m_zuHeView, 245);

    addRowTitle(panel, "  公积金贷款", QRectF(0, 0, 110, 47));
    m_gongDai = addAmountField(panel, 130, 11, QStringLiteral("20"), true);
    addRowTitle(panel, "  商业贷款", QRectF(0, 49, 110, 47));
    // The field's y is the second row's top plus the same inset as in the first: 49 + 11 = 60.
    m_shangDai = addAmountField(panel, 130, 60, QStringLiteral("20"), false);
    addRowTitle(panel, "  按揭年限", QRectF(0, 98, 110, 47));
    m_zuHeNian = addValueLabel(panel, QRectF(130, 98, 150, 47), start.zuHeNian, false);
    addPickerButton(panel, QRectF(80, 98, w - 80, 47), kTagCombinedTerm);
    addRowTitle(panel, "  商业贷款利率", QRectF(0, 147, 110, 47));
    m_label6 = addValueLabel(panel, QRectF(110, 147, 180, 47), start.label_6, true);
    addPickerButton(panel, QRectF(130, 147, w - 130, 49), kTagCombinedRate);
    addRowTitle(panel, "  公积金贷款利率", QRectF(0, 196, 150, 47));
    addValueLabel(panel, QRectF(130, 196, 200, 47), u8(texts::kFundRateLabel), false);
    addSeparator(panel, 0, 0);
    addSeparator(panel, 10, 48);
    addSeparator(panel, 10, 97);
    addSeparator(panel, 10, 146);
    addSeparator(panel, 10, 195);
    addArrow(panel, 129);
    addArrow(panel, 178);
    addStartButton(m_zuHeView, 245 + 10, &FangDaiViewController::jiSuanAction);
}

// ---- The tax form -----------------------------------------------------------------------------

void FangDaiViewController::addShuiFeiJiSuan()
{
    const int w = screenWidth();
    // One form at a time, starting empty.
    for (platform::TextField* field : {m_shuiFeiDanJia.data(), m_shuiFeiMianJi.data()}) {
        // The old fields are about to be deleted with their panel, so they are detached first and
        // cannot call back while they go.
        if (field)
            field->setDelegate(nullptr);
    }
    delete m_taxPanel.data();
    delete m_taxButton.data();
    // The content view outlives the form, so its recognizer is removed by hand; otherwise every
    // visit to the page would add another one.
    delete m_taxContentTap.data();

    m_taxPanel = new platform::View(QRectF(0, 84, w, 98), m_taxContent);
    m_taxPanel->setBackgroundColor(Qt::white);
    new platform::TapGestureRecognizer(m_taxPanel, [this](platform::TapGestureRecognizer&) { closeKeyBoad(); });
    m_taxContentTap =
        new platform::TapGestureRecognizer(m_taxContent, [this](platform::TapGestureRecognizer&) { closeKeyBoad(); });

    const char* titles[] = {"单价:", "面积:"};
    const char* units[] = {"元/平米", "平米"};
    for (int i = 0; i < 2; ++i) {
        const qreal y = 49 * i;
        makeLabel(m_taxPanel, QRectF(10, y, 50, 47), u8(titles[i]));
        auto* unit = makeLabel(m_taxPanel, QRectF(w - 100, y, 60, 47), u8(units[i]));
        unit->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    auto* line = makeLabel(m_taxPanel, QRectF(10, 48, w - 20, 1), QString(), 10);
    line->setBackgroundColor(CalculatorStyle::separator());

    using Unit = platform::NumberReader::Unit;
    // Builds one numeric field inside the new panel. The unit differs per field and tells the
    // field what its number measures; everything else is shared, the delegate included, so both
    // fields pass through the input filter.
    auto makeField = [&](const QRectF& frame, const char* placeholder, Unit unit) {
        auto* field = new platform::TextField(frame, m_taxPanel);
        field->setBorderStyleNone(true);
        field->setPlaceholderText(u8(placeholder));
        field->setTextColor(Qt::red);
        field->setKeyboardType(platform::TextField::Keyboard::DecimalPad);
        field->setNumberUnit(unit);
        // Its refusals of what is typed show the error mark: so does a paste it cannot read.
        field->setRefusalLook(platform::TextField::RefusalLook::Error);
        field->setFontSize(18);
        field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        field->setClearButtonAlways(true);
        field->setDelegate(this);
        field->show();
        return field;
    };
    m_shuiFeiDanJia = makeField(QRectF(50, 0, w - 140, 47), "请输入单价", Unit::YuanPerSquareMetre);
    m_shuiFeiMianJi = makeField(QRectF(50, 49, w - 120, 47), "请输入面积", Unit::SquareMetre);

    // QRect::bottom() is one less than the true lower edge, so 1 is added back before the 30-point
    // gap: the panel ends at 84 + 98 = 182 and the button starts at 212.
    const qreal buttonTop = m_taxPanel->geometry().bottom() + 1 + 30;
    m_taxButton = addStartButton(m_taxContent, buttonTop, &FangDaiViewController::shuiFeiJiSuanAction);
    // The page is already visible when the toggle builds this form, and Qt does not by itself show
    // a child added to a visible parent.
    m_taxPanel->show();
    m_taxButton->show();
}

// ---- Actions ----------------------------------------------------------------------------------

void FangDaiViewController::leftBarBtnAction()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}

// Choosing the tax page rebuilds its form, so pressing that half again while it is shown also
// empties the fields. The loan page is only hidden and keeps its amounts and choices. A sender
// other than the right half, null included, leads to the loan page.
void FangDaiViewController::titleButtonPressed(platform::Button* sender)
{
    if (sender && sender == m_RButton) {
        m_RButton->setSelected(true);
        m_LButton->setSelected(false);
        m_userContentView->hide();
        m_shuiFeiContentView->show();
        addShuiFeiJiSuan();
        return;
    }
    m_RButton->setSelected(false);
    m_LButton->setSelected(true);
    m_userContentView->show();
    m_shuiFeiContentView->hide();
}

// The one place that changes the loan kind, keeping the stored text, the buttons, their marks and
// the visible form in step. The text must be one of the three kind constants, because it is
// compared here and passed to the computation; with another text all three forms would be hidden.
void FangDaiViewController::setKind(const char* kind)
{
    m_jiSuanType = u8(kind);
    const bool commercial = m_jiSuanType == u8(texts::kCommercial);
    const bool fund = m_jiSuanType == u8(texts::kFund);
    const bool combined = m_jiSuanType == u8(texts::kCombined);
    setSelected(m_shangDaiBtn, commercial);
    setSelected(m_shangDaiBtnS, commercial);
    setSelected(m_gongBtn, fund);
    setSelected(m_gongBtnS, fund);
    setSelected(m_zuHeBtn, combined);
    setSelected(m_zuHeBtnS, combined);
    setHidden(m_shangDaiView, !commercial);
    setHidden(m_gongView, !fund);
    setHidden(m_zuHeView, !combined);
    // A field in a form that has just been hidden must not go on receiving the keys, so each
    // hidden form ends its editing.
    if (!commercial)
        endEditing(m_shangZong);
    if (!fund)
        endEditing(m_gongZong);
    if (!combined) {
        endEditing(m_gongDai);
        endEditing(m_shangDai);
    }
}

void FangDaiViewController::shangAction()
{
    setKind(texts::kCommercial);
}

void FangDaiViewController::gongAction()
{
    setKind(texts::kFund);
}

void FangDaiViewController::zuHeAction()
{
    setKind(texts::kCombined);
}

void FangDaiViewController::oneBtnAction()
{
    setSelected(m_oneBtn, true);
    setSelected(m_oneBtnS, true);
    setSelected(m_twoBtn, false);
    setSelected(m_twoBtnS, false);
    // The stored text is what the computation receives as the method, so it has to be the shared
    // constant and change together with the buttons.
    m_huanKuanType = u8(texts::kEqualInstalments);
}

void FangDaiViewController::twoBtnAction()
{
    setSelected(m_twoBtn, true);
    setSelected(m_twoBtnS, true);
    setSelected(m_oneBtn, false);
    setSelected(m_oneBtnS, false);
    m_huanKuanType = u8(texts::kEqualPrincipal);
}

void FangDaiViewController::danBtnAction()
{
    setHidden(m_shangDaiView, false);
    endEditing(m_shangZong);
}

// Asks the fields of both pages, as the taps that lead here do not say which one is being edited.
void FangDaiViewController::closeKeyBoad()
{
    for (platform::TextField* field : {m_shuiFeiMianJi.data(), m_shuiFeiDanJia.data(), m_shangZong.data(),
                                       m_gongZong.data(), m_gongDai.data(), m_shangDai.data()})
        endEditing(field);
}

// The open pop-up is found among the child controllers instead of being stored, so there is no
// second pointer to clear when it closes itself. Returns null when none is open.
std::shared_ptr<ChoseTypeViewController> FangDaiViewController::picker() const
{
    for (const auto& child : childViewControllers()) {
        if (auto p = std::dynamic_pointer_cast<ChoseTypeViewController>(child))
            return p;
    }
    return nullptr;
}

void FangDaiViewController::chooseAction(platform::Button* sender)
{
    // The amount being typed keeps the keys: the picker covers it while it shows, and hands them
    // back as it closes, so typing goes on where it was.
    if (!sender)
        return;
    // The current labels go along so that the request can name the row to preselect. A request
    // that comes back empty opens nothing.
    const auto request = OptionPickerRules::requestForTag(sender->tag(), formLabels(), *m_options);
    if (!request)
        return;
    auto popup = ChoseTypeViewController::initWithDataSource(request->dataSource, request->row, request->type);
    // Asking for the view makes the pop-up build it, so it can then be placed over the whole
    // calculator, both pages included.
    platform::View* popupView = popup->view();
    popupView->setParent(view());
    popupView->setGeometry(view()->rect());
    // The pop-up keeps only a weak pointer to this controller, so the parent's hold on its child
    // does not become a cycle.
    popup->setDelegate(std::static_pointer_cast<choseRequestDelegate>(sharedAs<FangDaiViewController>()));
    popupView->raise();
    popupView->show();
    // The child list is what keeps the pop-up alive once the local pointer goes out of scope;
    // closing removes it from there.
    addChildViewController(popup);
}

// Receives the confirmed text together with the picker's title. The current kind goes with them to
// applyChoice, which edits a copy of the labels. If it accepts the choice, all five are written
// back, the untouched ones with the text they already had; if it declines, the screen stays as it
// is.
void FangDaiViewController::requestWithNSString(const QString& text, const QString& type)
{
    LoanFormLabels labels = formLabels();
    if (!OptionPickerRules::applyChoice(labels, m_jiSuanType, text, type))
        return;
    m_shangZongNian->setText(labels.shangZongNian);
    m_label2->setText(labels.label_2);
    m_gongZongNian->setText(labels.gongZongNian);
    m_zuHeNian->setText(labels.zuHeNian);
    m_label6->setText(labels.label_6);
}

// Reads the choices straight from the screen, the only place they are kept. A label that does not
// exist yet reads as an empty text.
LoanFormLabels FangDaiViewController::formLabels() const
{
    LoanFormLabels labels;
    labels.shangZongNian = m_shangZongNian ? m_shangZongNian->text() : QString();
    labels.label_2 = m_label2 ? m_label2->text() : QString();
    labels.gongZongNian = m_gongZongNian ? m_gongZongNian->text() : QString();
    labels.zuHeNian = m_zuHeNian ? m_zuHeNian->text() : QString();
    labels.label_6 = m_label6 ? m_label6->text() : QString();
    return labels;
}

// Gathers the texts of all three forms, hidden ones included; the kind and method sent with them
// tell the computation which to use. Amounts are passed as typed, without being parsed here.
LoanInputs FangDaiViewController::loanInputs() const
{
    const LoanFormLabels labels = formLabels();
    LoanInputs in;
    in.jiSuanType = m_jiSuanType;
    in.huanKuanType = m_huanKuanType;
    in.shangZong = m_shangZong ? m_shangZong->text() : QString();
    in.shangZongNian = labels.shangZongNian;
    in.label_2 = labels.label_2;
    in.gongZong = m_gongZong ? m_gongZong->text() : QString();
    in.gongZongNian = labels.gongZongNian;
    in.gongDai = m_gongDai ? m_gongDai->text() : QString();
    in.shangDai = m_shangDai ? m_shangDai->text() : QString();
    in.zuHeNian = labels.zuHeNian;
    in.label_6 = labels.label_6;
    return in;
}

bool FangDaiViewController::isTaxPageShown() const
{
    // isHidden looks at the page's own flag, whereas isVisible would also turn false when a parent
    // is not showing, so the answer stays right while another screen covers this one.
    return m_shuiFeiContentView && !m_shuiFeiContentView->isHidden();
}

void FangDaiViewController::jiSuanAction()
{
    showOutcome(computeLoan(loanInputs(), *m_options));
}

void FangDaiViewController::shuiFeiJiSuanAction()
{
    showOutcome(computeTax(m_shuiFeiDanJia ? m_shuiFeiDanJia->text() : QString(),
                           m_shuiFeiMianJi ? m_shuiFeiMianJi->text() : QString()));
}

// Maps an alert back to the field it asks for by comparing the message text, so the alerts must
// come from the same constants. Returns null for other messages.
platform::TextField* FangDaiViewController::fieldOfAlert(const QString& alert) const
{
    if (alert == u8(texts::kAlertFundAmount))
        return m_gongDai;
    if (alert == u8(texts::kAlertCommercialAmount))
        return m_shangDai;
    // The commercial and fund forms share this message, so the current kind decides between their
    // fields.
    if (alert == u8(texts::kAlertAmount))
        return m_jiSuanType == u8(texts::kFund) ? m_gongZong : m_shangZong;
    // The area field is chosen only when the price is filled in and the area is empty. With both
    // empty the price comes first.
    if (alert == u8(texts::kAlertTaxEmpty))
        return m_shuiFeiDanJia && !m_shuiFeiDanJia->text().isEmpty() && m_shuiFeiMianJi &&
                       m_shuiFeiMianJi->text().isEmpty()
                   ? m_shuiFeiMianJi
                   : m_shuiFeiDanJia;
    return nullptr;
}

// Handles the three possible outcomes: an alert, which ends the attempt on this screen; neither
// alert nor rows, where nothing happens; or rows, which are handed to a new result screen. The
// alert is tested first, so it wins over rows.
void FangDaiViewController::showOutcome(const CalculationOutcome& outcome)
{
    if (outcome.isAlert()) {
        platform::AlertView::create(QString(), outcome.alert, nullptr, u8(texts::kAlertButton))->show();
        // The keys go to the amount the alert asks for, to be typed once it is answered.
        ui::FormFocus::giveTo(fieldOfAlert(outcome.alert));
        return;
    }
    if (!outcome.hasRows())
        return;
    auto result = FangResultViewController::init();
    result->setNameArray_1(outcome.titles);
    result->setDataArray_1(outcome.values);
    result->setXianType(QStringLiteral("1"));
    // Without a navigation controller there is nowhere to push, and the result screen is simply
    // dropped.
    if (auto nav = navigationController())
        nav->pushViewController(result, true);
}

bool FangDaiViewController::textFieldShouldReturn(platform::TextField& field)
{
    // Return acts like the start button of the form the field belongs to. Fields are told apart by
    // address, and whatever is not a tax field counts as a loan amount.
    if (&field == m_shuiFeiDanJia.data() || &field == m_shuiFeiMianJi.data())
        shuiFeiJiSuanAction();
    else
        jiSuanAction();
    return true;
}

bool FangDaiViewController::textFieldShouldChangeCharacters(platform::TextField& field, int start, int length,
                                                            const QString& replacement)
{
    TaxInputFilter::Field which;
    // Only the two tax fields are filtered; the loan amounts leave here with every change allowed.
    if (&field == m_shuiFeiDanJia.data())
        which = TaxInputFilter::Field::UnitPrice;
    else if (&field == m_shuiFeiMianJi.data())
        which = TaxInputFilter::Field::Area;
    else
        return true;
    const FilterDecision decision = TaxInputFilter::judgeReplacement(which, field.text(), start, length, replacement);
    // A refusal may come without a message, and then the change is turned down without showing an
    // error.
    if (!decision.allowed && !decision.message.isEmpty())
        platform::ProgressHUD::showErrorWithStatus(decision.message);
    return decision.allowed;
}

}  // namespace calculator
