#pragma once

#include "calculator/choseRequestDelegate.h"
#include "platform/screens/ViewController.h"

#include <QPointer>
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/View.h"

#include <QListWidget>
#include <QStringList>

#include <memory>


namespace calculator {

// The option picker: a pop-up over the whole calculator with a title, one wheel over a fixed list
// of texts, and confirm and cancel buttons. Confirming hands the chosen text and the title to the
// delegate; either button takes the pop-up away. Escape cancels, Return confirms, and Up, Down,
// Page Up, Page Down, Home and End turn the wheel.
class ChoseTypeViewController : public platform::ViewController {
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

    // The wheel's selected row, and turning it (as the broker's finger would).
    int selectedRow() const;
    void selectRow(int row);

    void sureAction();
    void cancelAction();

    QListWidget* pickerView() const { return m_pickerView; }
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

    QStringList m_dataSource;
    int m_row = 0;
    QString m_type;
    std::weak_ptr<choseRequestDelegate> m_delegate;
    QPointer<platform::View> m_bgView;
    QPointer<platform::View> m_mainView;
    QPointer<platform::Label> m_titleLable;
    QPointer<QListWidget> m_pickerView;
    QPointer<platform::Button> m_sure;
    QPointer<platform::Button> m_cancel;
};

}  // namespace calculator
