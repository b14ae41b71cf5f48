/*
 * Registers two tour stops that work the loan and tax calculator by typing and tapping, with a
 * picture at each state worth seeing. Both begin with openCalculator, which puts a new calculator
 * on a new root stack, so the tax stop does not depend on where the loan stop ended.
 */
#include "ScreenTour.h"

#include "calculator/ChoseTypeViewController.h"
#include "calculator/FangDaiViewController.h"
#include "harness/Ui.h"
#include "platform/core/Application.h"
#include "platform/screens/NavigationController.h"
#include "platform/views/TextField.h"

namespace {

// The calculator as the Me page pushes it.
std::shared_ptr<calculator::FangDaiViewController> openCalculator()
{
    auto nav = platform::NavigationController::create(std::make_shared<platform::ViewController>());
    platform::Application::instance()->setRootViewController(nav);
    auto calc = calculator::FangDaiViewController::init();
    nav->pushViewController(calc, false);
    screens::waitForRest();
    return calc;
}

void back()
{
    auto nav = std::dynamic_pointer_cast<platform::NavigationController>(
        platform::Application::instance()->rootViewController());
    // The cast gives null when the root is missing or is not a navigation stack; then nothing is
    // popped.
    if (nav) nav->popViewController(false);
    screens::waitForRest();
}

screens::Register loans{80, "calculator-loans", [](screens::TourContext& c) {
    auto calc = openCalculator();
    c.shot("calculator-commercial");
    qorvtest::typeInto(calc->shangZong(), QStringLiteral("100"));
    qorvtest::tapButton(QStringLiteral("开始计算"));
    c.shot("calculator-result-loan");
    // Leaves the result, so that the tab titles tapped next are looked for on the calculator
    // itself.
    back();
    qorvtest::tapButton(QStringLiteral("公积金"));
    c.shot("calculator-fund");
    qorvtest::tapButton(QStringLiteral("组合"));
    c.shot("calculator-combined");
    qorvtest::tapButton(QStringLiteral("商贷"));
    // This button is found by its tag, not by a title as the others are.
    qorvtest::tapButtonWithTag(4);
    c.shot("calculator-picker");
}};

screens::Register tax{81, "calculator-tax", [](screens::TourContext& c) {
    auto calc = openCalculator();
    qorvtest::tap(calc->RButton());
    c.shot("calculator-tax");
    qorvtest::typeInto(calc->shuiFei_DanJia(), QStringLiteral("8000"));
    qorvtest::typeInto(calc->shuiFei_MianJi(), QStringLiteral("90"));
    qorvtest::tapButton(QStringLiteral("开始计算"));
    c.shot("calculator-result-tax");
}};

}  // namespace
