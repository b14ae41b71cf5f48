#pragma once

#include "calculator/choseRequestDelegate.h"
#include "platform/lists/PickerView.h"
#include "platform/screens/ViewController.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"

#include <QPointer>
#include <QStringList>

#include <memory>


namespace calculator {

// The option picker: a pop-up over the whole calculator with a title, one wheel over a fixed list
// of texts, and confirm and cancel buttons. The chosen text is the one in the wheel's centre band,
// however the wheel was turned (mouse wheel, drag, fling, a click on a row, the keys); confirming
// hands it and the title to the delegate, and either button takes the pop-up away. Escape
// cancels, Return confirms, and Up, Down, Page Up, Page Down, Home and End turn the wheel.
class ChoseTypeViewController : public platform::ViewController,
                                private platform::PickerViewDataSource,
                                private platform::PickerViewDelegate {
    Q_OBJECT
public:
    ChoseTypeViewController(const QStringList& dataSource, int row, const QString& type);
    static std::shared_ptr<ChoseTypeViewController> initWithDataSource(const QStringList& dataSource, int row,
                                                                       const QString& type);

    // Not owned: the calculator holds the picker, not the other way round.
    void setDelegate(std::weak_ptr<choseRequestDelegate> delegate) { m_delegate = std::move(delegate); }

    const QStringList& dataSource() const { return m_dataSource; }
    int row() const { return m_row; }
    QString type() const { return m_type; }

    // The row in the wheel's band, and setting it from code (the preselected row, the keys).
    int selectedRow() const;
    void selectRow(int row);

    void sureAction();
    void cancelAction();

    platform::PickerView* pickerView() const { return m_pickerView; }
    platform::View* mainView() const { return m_mainView; }
    platform::Label* titleLable() const { return m_titleLable; }
    platform::Button* sureButton() const { return m_sure; }
    platform::Button* cancelButton() const { return m_cancel; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void initView();
    void close();

    int numberOfComponentsInPickerView(platform::PickerView&) override { return 1; }
    int numberOfRowsInComponent(platform::PickerView&, int component) override;
    QString titleForRow(platform::PickerView&, int row, int component) override;
    QWidget* viewForRow(platform::PickerView&, int row, int component, QWidget* reusingView) override;
    qreal rowHeightForComponent(platform::PickerView&, int component) override;

    QStringList m_dataSource;
    int m_row = 0;
    QString m_type;
    std::weak_ptr<choseRequestDelegate> m_delegate;
    QPointer<platform::View> m_bgView;
    QPointer<platform::View> m_mainView;
    QPointer<platform::Label> m_titleLable;
    QPointer<platform::PickerView> m_pickerView;
    QPointer<platform::Button> m_sure;
    QPointer<platform::Button> m_cancel;
};

}  // namespace calculator
