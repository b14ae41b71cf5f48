/*
 * Shows the people of a vCard file and hands one of them, or a cancel, to the delegate. Data goes
 * from readVCardFile through parseVCards into m_people, and showPeople then shows either the list
 * or the empty message with its button for opening another file. Taps and the Return key both end
 * in selectPerson. That and cancel share m_finished, so one picker reports one outcome.
 */
#include "platform/kits/PeoplePicker.h"

#include "platform/core/Application.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Overlay.h"
#include "platform/views/View.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace platform {

namespace {

// Shared by all pickers in the process. While it is empty, openOtherFile shows the file dialog
// instead.
PeoplePicker::FileChooser& chooser()
{
    static PeoplePicker::FileChooser value;
    return value;
}

// Unescapes a vCard text value ("\," "\;" "\n" "\\").
QString unescaped(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // Takes each backslash together with the character after it, so an escaped backslash
        // followed by "n" stays a backslash and an "n" and does not become a line break. A lone
        // backslash at the end is kept.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value.at(++i);
            out += (n == QLatin1Char('n') || n == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : n;
        } else {
            out += c;
        }
    }
    return out.trimmed();
}

// The label of a TEL property: its TYPE values other than the generic "VOICE" and "PREF".
QString phoneLabel(const QStringList& params)
{
    QStringList types;
    for (const QString& p : params) {
        QString value = p;
        // A parameter may be written "TYPE=CELL" or just "CELL"; one with another key is skipped.
        // "TYPE=home,voice" and "TYPE=cell" together give "HOME,CELL".
        if (p.contains(QLatin1Char('='))) {
            if (p.section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("TYPE"), Qt::CaseInsensitive) != 0)
                continue;
            value = p.section(QLatin1Char('='), 1);
        }
        for (const QString& t : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // Quotes are removed after the split at commas, because a quoted list such as
            // "voice,home" leaves one quote on each end piece.
            const QString type = t.trimmed().remove(QLatin1Char('"')).toUpper();
            if (type.isEmpty() || type == QLatin1String("VOICE") || type == QLatin1String("PREF")) continue;
            types << type;
        }
    }
    return types.join(QLatin1Char(','));
}

}  // namespace

// Walks the lines with the current card in `person` and adds it to the result at END. A card whose
// END is absent is dropped: the next BEGIN starts afresh, and the end of the text adds nothing.
std::vector<Person> parseVCards(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    // Must come before unfolding, which looks for a bare "\n" followed by a blank or a tab.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Folded lines go on with a blank or a tab.
    text.replace(QLatin1String("\n "), QString());
    text.replace(QLatin1String("\n\t"), QString());

    std::vector<Person> people;
    Person person;
    QString family, given;
    bool inCard = false;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        QStringList params = line.left(colon).split(QLatin1Char(';'));
        // "item1.TEL" groups a property with its label line; the group is not part of the name.
        QString name = params.takeFirst().section(QLatin1Char('.'), -1).toUpper();
        // Only the first colon divides name from value, so "TEL:tel:123" keeps "tel:123" as its
        // value.
        const QString value = line.mid(colon + 1);
        if (name == QLatin1String("BEGIN") && value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            inCard = true;
            person = Person{};
            family.clear();
            given.clear();
        } else if (!inCard) {
            continue;
        } else if (name == QLatin1String("END")) {
            inCard = false;
            // Decided at END because FN and N may come in either order. FN wins; without it,
            // family and given name are joined with no space, so "N:张;三" gives "张三".
            if (person.compositeName.isEmpty()) person.compositeName = (family + given).trimmed();
            // A card with neither a name nor a number is left out.
            if (!person.compositeName.isEmpty() || !person.phones.empty()) people.push_back(person);
        } else if (name == QLatin1String("FN")) {
            person.compositeName = unescaped(value);
        } else if (name == QLatin1String("N")) {
            const QStringList parts = value.split(QLatin1Char(';'));
            family = unescaped(parts.value(0));
            given = unescaped(parts.value(1));
        } else if (name == QLatin1String("TEL")) {
            QString number = unescaped(value);
            if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) number = number.mid(4);
            if (!number.isEmpty()) person.phones.push_back(Person::Phone{phoneLabel(params), number});
        }
    }
    return people;
}

// An empty path, a file that cannot be opened and one above 16 MiB all give an empty list, which
// the picker shows as an address book without contacts.
std::vector<Person> readVCardFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    // An address book is small; a huge file is not one.
    if (file.size() > 16 * 1024 * 1024) return {};
    return parseVCards(file.readAll());
}

PeoplePicker::PeoplePicker() { setTitle(QStringLiteral("通讯录")); }

QString PeoplePicker::addressBookPath()
{
    const Application* app = Application::instance();
    // An empty path is a valid answer here: readVCardFile turns it into no people.
    if (!app || app->dataDir().isEmpty()) return {};
    return QDir(app->dataDir()).filePath(QStringLiteral("contacts.vcf"));
}

void PeoplePicker::setFileChooser(FileChooser c) { chooser() = std::move(c); }

void PeoplePicker::loadView()
{
    const QSize screen = Application::screenSize();
    const qreal w = screen.width();
    auto* root = new View();
    root->resize(screen);
    root->setBackgroundColor(Qt::white);

    auto* bar = new View(QRectF(0, 0, w, 64), root);
    bar->setBackgroundColor(rgb(247, 247, 247));
    auto* titleLabel = new Label(QRectF(70, 20, w - 140, 44), bar);
    titleLabel->setTextAlignment(Qt::AlignCenter);
    titleLabel->setFontSize(17, true);
    titleLabel->setText(title());
    auto* cancelButton = new Button(QRectF(w - 68, 20, 60, 44), bar);
    cancelButton->setTitle(QStringLiteral("取消"));
    cancelButton->setTitleColor(rgb(0, 122, 255));
    QPointer<PeoplePicker> self = this;
    cancelButton->addTarget([self] { if (self) self->cancel(); });

    m_table = new TableView(QRectF(0, 64, w, screen.height() - 64), TableViewStyle::Plain, root);
    m_table->setRowHeight(54);
    // The identifier must match the one cellForRowAtIndexPath asks for.
    m_table->registerCell(QStringLiteral("PersonCell"),
                          [] { return new TableViewCell(TableViewCellStyle::Subtitle, QStringLiteral("PersonCell")); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);

    m_emptyLabel = new Label(QRectF(20, 140, w - 40, 44), root);
    m_emptyLabel->setTextAlignment(Qt::AlignCenter);
    m_emptyLabel->setTextColor(rgb(142, 142, 147));
    m_emptyLabel->setText(QStringLiteral("通讯录中没有联系人"));
    m_openButton = new Button(QRectF(40, 190, w - 80, 44), root);
    m_openButton->setTitle(QStringLiteral("打开其他通讯录文件"));
    m_openButton->setTitleColor(rgb(0, 122, 255));
    m_openButton->addTarget([self] { if (self) self->openOtherFile(); });
    setView(root);
    // Comes after the list, the label and the button are made, since showPeople hides or shows
    // them according to what was read.
    load(addressBookPath());

    // The keys answer it as its bar and its list do: Escape and the back keys are "取消", the
    // scrolling keys move the highlighted row and Return picks it.
    LayerKeys keys;
    keys.cancel = [self] { if (self) self->cancel(); };
    keys.confirm = [self] { if (self) self->pickHighlighted(); };
    keys.move = [self](RowKey key) { if (self) self->moveHighlight(key); };
    keys.closesOnBack = true;
    answerKeys(root, std::move(keys));
}

void PeoplePicker::moveHighlight(RowKey key)
{
    if (!m_table || m_table->isHidden()) return;
    // The keys' row of the list is the highlight, whether the list had the keys or not: the list
    // takes them, so that it draws the row it is on.
    const std::optional<IndexPath> now = m_table->currentRow();
    // Rows that fit in the list, for the paging keys: a list 603 points high with rows of 54 gives
    // 11. At least 1, so that paging still moves in a very low list.
    const int page = std::max(1, int(m_table->height() / m_table->rowHeight()));
    // -1 stands for no highlighted row yet; a negative answer means there is no row to go to.
    const int row = rowAfter(key, now ? now->row : -1, int(m_people.size()), page);
    if (row < 0) return;
    m_table->setFocus(Qt::OtherFocusReason);
    m_table->setCurrentRow(IndexPath::forRow(row, 0));
}

void PeoplePicker::pickHighlighted()
{
    // The list is hidden while there are no people, so there is nothing to pick.
    if (!m_table || m_table->isHidden()) return;
    if (const std::optional<IndexPath> path = m_table->currentRow()) selectPerson(path->row);
}

void PeoplePicker::load(const QString& path)
{
    m_people = readVCardFile(path);
    showPeople();
}

// Safe to call before loadView, as each view is checked first. The list and the empty message with
// its button are never shown together.
void PeoplePicker::showPeople()
{
    const bool empty = m_people.empty();
    if (m_table) {
        m_table->setHidden(empty);
        m_table->reloadData();
    }
    if (m_emptyLabel) m_emptyLabel->setHidden(!empty);
    if (m_openButton) m_openButton->setHidden(!empty);
}

void PeoplePicker::openOtherFile()
{
    QString path;
    if (chooser()) {
        path = chooser()();
    } else {
        path = QFileDialog::getOpenFileName(view(), QStringLiteral("打开通讯录文件"), QDir::homePath(),
                                            QStringLiteral("vCard (*.vcf *.vcard)"));
    }
    // No file chosen: the picker stays as it was.
    if (path.isEmpty()) return;
    // The chosen file's people replace the current ones. If it yields none, the button stays
    // visible for another try.
    load(path);
}

TableViewCell* PeoplePicker::cellForRowAtIndexPath(TableView& table, const IndexPath& path)
{
    auto* cell = table.dequeueReusableCell(QStringLiteral("PersonCell"));
    if (!cell || path.row < 0 || path.row >= int(m_people.size())) return cell;
    const Person& p = m_people[size_t(path.row)];
    cell->textLabel()->setText(p.compositeName);
    // Set even for a person without a number, because a reused cell would otherwise go on showing
    // the previous person's.
    cell->detailTextLabel()->setText(p.phones.empty() ? QString() : p.phones.front().number);
    return cell;
}

void PeoplePicker::didSelectRowAtIndexPath(TableView& table, const IndexPath& path)
{
    table.deselectRow(path, true);
    selectPerson(path.row);
}

void PeoplePicker::selectPerson(int index)
{
    // Checked before m_finished is set, so an index out of range does not use up the picker's one
    // report.
    if (m_finished || index < 0 || index >= int(m_people.size())) return;
    m_finished = true;
    // A copy, so the delegate's person stays valid even if m_people is replaced during the call.
    const Person person = m_people[size_t(index)];
    // The delegate dismisses this screen; keep it alive until the call has returned.
    auto keep = shared_from_this();
    if (auto d = m_delegate.lock()) d->peoplePickerDidSelectPerson(*this, person);
}

void PeoplePicker::cancel()
{
    // Also stops a cancel that follows a pick, for instance one made while the delegate is still
    // handling it.
    if (m_finished) return;
    m_finished = true;
    auto keep = shared_from_this();
    if (auto d = m_delegate.lock()) d->peoplePickerDidCancel(*this);
}

}  // namespace platform
