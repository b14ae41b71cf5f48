#pragma once

#include "calculator/CalculationOutcome.h"
#include "calculator/LoanCalculation.h"
#include "calculator/OptionPickerRules.h"
#include "calculator/choseRequestDelegate.h"
#include "platform/views/TextField.h"
#include "platform/screens/ViewController.h"

#include <QPointer>
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/TapGestureRecognizer.h"
#include "platform/views/View.h"

#include <QScrollArea>

#include <memory>


namespace calculator {

class CalculatorOptions;
class ChoseTypeViewController;
class FangResultViewController;

// The loan and tax calculator, "房贷计算器": a title toggle between the loan page (loan kind,
// repayment method and one input form per kind) and the tax page. Everything is worked out on
// the phone; nothing is sent or stored.
class FangDaiViewController : public platform::ViewController,
                              public platform::TextFieldDelegate,
                              public choseRequestDelegate {
    Q_OBJECT
public:
    FangDaiViewController();
    ~FangDaiViewController() override;
    static std::shared_ptr<FangDaiViewController> init();

    // Actions.
    void leftBarBtnAction();
    void titleButtonPressed(platform::Button* sender);
    void shangAction();
    void gongAction();
    void zuHeAction();
    void oneBtnAction();
    void twoBtnAction();
    void danBtnAction();
    void closeKeyBoad();
    void chooseAction(platform::Button* sender);
    void jiSuanAction();
    void shuiFeiJiSuanAction();

    // choseRequestDelegate: the picker's confirmed choice.
    void requestWithNSString(const QString& text, const QString& type) override;
    // The tax fields' input filter; the loan amount fields take every change.
    bool textFieldShouldChangeCharacters(platform::TextField& field, int start, int length,
                                         const QString& replacement) override;
    // Return in a field is its page's "开始计算".
    bool textFieldShouldReturn(platform::TextField& field) override;

    QString jiSuanType() const { return m_jiSuanType; }
    QString huanKuanType() const { return m_huanKuanType; }
    // The loan page's texts as the computation reads them.
    LoanInputs loanInputs() const;
    LoanFormLabels formLabels() const;
    bool isTaxPageShown() const;

    // Widgets, for the screen's tests.
    platform::Button* LButton() const { return m_LButton; }
    platform::Button* RButton() const { return m_RButton; }
    platform::Button* shangDaiBtn() const { return m_shangDaiBtn; }
    platform::Button* gongBtn() const { return m_gongBtn; }
    platform::Button* zuHeBtn() const { return m_zuHeBtn; }
    platform::Button* shangDaiBtn_s() const { return m_shangDaiBtnS; }
    platform::Button* gongBtn_s() const { return m_gongBtnS; }
    platform::Button* zuHeBtn_s() const { return m_zuHeBtnS; }
    platform::Button* oneBtn() const { return m_oneBtn; }
    platform::Button* twoBtn() const { return m_twoBtn; }
    platform::Button* oneBtn_s() const { return m_oneBtnS; }
    platform::Button* twoBtn_s() const { return m_twoBtnS; }
    platform::View* shangDaiView() const { return m_shangDaiView; }
    platform::View* gongView() const { return m_gongView; }
    platform::View* zuHeView() const { return m_zuHeView; }
    platform::TextField* shangZong() const { return m_shangZong; }
    platform::TextField* gongZong() const { return m_gongZong; }
    platform::TextField* gongDai() const { return m_gongDai; }
    platform::TextField* shangDai() const { return m_shangDai; }
    platform::Label* shangZongNian() const { return m_shangZongNian; }
    platform::Label* label_2() const { return m_label2; }
    platform::Label* gongZongNian() const { return m_gongZongNian; }
    platform::Label* zuHeNian() const { return m_zuHeNian; }
    platform::Label* label_6() const { return m_label6; }
    platform::TextField* shuiFei_DanJia() const { return m_shuiFeiDanJia; }
    platform::TextField* shuiFei_MianJi() const { return m_shuiFeiMianJi; }
    QScrollArea* userContentView() const { return m_userContentView; }
    QScrollArea* shuiFeiContentView() const { return m_shuiFeiContentView; }
    // The open picker, if any.
    std::shared_ptr<ChoseTypeViewController> picker() const;

protected:
    QString analyticsPageName() const override { return title(); }
    void viewDidLoad() override;

private:
    void initCustomNavgationBar();
    void creatDataArray();
    void addShangyeView();
    void addGongjiView();
    void addZuheView();
    void addShuiFeiJiSuan();
    void buildKindRow();
    void buildMethodRow();
    void layoutPages();
    void setKind(const char* kind);
    void showOutcome(const CalculationOutcome& outcome);
    // The field an outcome's alert is about: the amount it asks for, or the tax field left empty.
    platform::TextField* fieldOfAlert(const QString& alert) const;

    // Pieces shared by the three loan forms.
    platform::View* makeFormRoot();
    platform::View* makePanel(QWidget* parent, int height);
    void addRowTitle(QWidget* panel, const char* text, const QRectF& frame);
    void addSeparator(QWidget* panel, qreal x, qreal y);
    platform::TextField* addAmountField(QWidget* panel, qreal x, qreal y, const QString& text, bool unitLabelRowTop);
    platform::Label* addValueLabel(QWidget* panel, const QRectF& frame, const QString& text, bool black);
    void addPickerButton(QWidget* panel, const QRectF& frame, int tag);
    void addArrow(QWidget* panel, qreal y);
    platform::Button* addStartButton(QWidget* parent, qreal y, void (FangDaiViewController::*action)());

    const CalculatorOptions* m_options = nullptr;
    QString m_jiSuanType;
    QString m_huanKuanType;

    QPointer<QScrollArea> m_userContentView;
    QPointer<platform::View> m_loanContent;
    QPointer<QScrollArea> m_shuiFeiContentView;
    QPointer<platform::View> m_taxContent;
    QPointer<platform::Button> m_LButton, m_RButton;
    QPointer<platform::Button> m_shangDaiBtn, m_gongBtn, m_zuHeBtn;
    QPointer<platform::Button> m_shangDaiBtnS, m_gongBtnS, m_zuHeBtnS;
    QPointer<platform::View> m_view2;
    QPointer<platform::Button> m_oneBtn, m_twoBtn, m_oneBtnS, m_twoBtnS;
    QPointer<platform::View> m_shangDaiView, m_sonShangViewTwo, m_gongView, m_sonGongViewTwo, m_zuHeView;
    QPointer<platform::TextField> m_shangZong, m_gongZong, m_gongDai, m_shangDai;
    QPointer<platform::Label> m_shangZongNian, m_label2, m_gongZongNian, m_zuHeNian, m_label6;
    // The tax form, rebuilt on every visit to the tax page.
    QPointer<platform::View> m_taxPanel;
    QPointer<platform::Button> m_taxButton;
    QPointer<platform::TapGestureRecognizer> m_taxContentTap;
    QPointer<platform::TextField> m_shuiFeiDanJia, m_shuiFeiMianJi;
};

}  // namespace calculator
