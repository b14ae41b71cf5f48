#pragma once

#include "platform/lists/TableView.h"
#include "platform/screens/ViewController.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/Overlay.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class PeoplePicker;

// One person of the address book: the name as the phone composes it and the phone numbers in
// their order, each with its label ("CELL", "HOME"...; empty when the card gives none).
struct Person {
    struct Phone {
        QString label;
        QString number;
    };
    QString compositeName;
    std::vector<Phone> phones;
};

// Reads the people of a vCard file (versions 2.1, 3.0 and 4.0): folded lines are joined, "FN" is
// the name (else "N" as family name then given name), every "TEL" a number. Cards without a name
// and a number are left out; a missing or unreadable file has nobody.
std::vector<Person> readVCardFile(const QString& path);
std::vector<Person> parseVCards(const QByteArray& text);

class PeoplePickerDelegate {
public:
    virtual ~PeoplePickerDelegate() = default;
    // The presenter dismisses the picker in both.
    virtual void peoplePickerDidSelectPerson(PeoplePicker& picker, const Person& person) = 0;
    virtual void peoplePickerDidCancel(PeoplePicker& picker) = 0;
};

// The phone's contact picker, presented full screen, over this machine's address book: a vCard
// file in the app's data folder (addressBookPath()). With nobody in it, the picker offers to open
// another vCard file; the people of the file chosen are listed for this pick. On a desktop, Up,
// Down, Page Up, Page Down, Home and End move a highlighted row, Return picks it, and Escape,
// Alt+Left and the mouse's back button cancel.
class PeoplePicker : public ViewController,
                     public TableViewDataSource,
                     public TableViewDelegate {
    Q_OBJECT
public:
    PeoplePicker();

    // "<data folder>/contacts.vcf" of the running application.
    static QString addressBookPath();
    // Asks for the vCard file to open when the address book is empty; returns its path or an
    // empty text. The default shows a file dialog; tests replace it.
    using FileChooser = std::function<QString()>;
    static void setFileChooser(FileChooser chooser);

    void setPeoplePickerDelegate(std::weak_ptr<PeoplePickerDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::vector<Person>& people() const { return m_people; }

    // What a tap on a row and the bar's button do.
    void selectPerson(int index);
    void cancel();
    void openOtherFile();
    // What the keys do: move the highlighted row (the first key highlights the first row, End the
    // last), and pick the highlighted person.
    void moveHighlight(RowKey key);
    void pickHighlighted();

    TableView* table() const { return m_table; }
    Button* openFileButton() const { return m_openButton; }

    int numberOfRowsInSection(TableView&, int) override { return int(m_people.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView& table, const IndexPath& path) override;
    void didSelectRowAtIndexPath(TableView& table, const IndexPath& path) override;

protected:
    void loadView() override;

private:
    void load(const QString& path);
    void showPeople();

    std::vector<Person> m_people;
    std::weak_ptr<PeoplePickerDelegate> m_delegate;
    bool m_finished = false;
    QPointer<TableView> m_table;
    QPointer<Label> m_emptyLabel;
    QPointer<Button> m_openButton;
};

}  // namespace platform
