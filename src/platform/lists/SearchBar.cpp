#include "platform/lists/SearchBar.h"

#include "platform/views/Button.h"

#include <QAction>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

namespace platform {

SearchBar::SearchBar(QWidget* parent) : View(parent)
{
    setBackgroundColor(QColor(201, 201, 206));
    m_field = new TextField(this);
    m_field->setDelegate(this);
    m_field->setReturnKeyType(TextField::ReturnKey::Search);
    m_field->setFontSize(14);
    // Searching starts with a tap on the bar, as on the phone: a desktop's focus that passes to
    // the first field of a window (on showing a screen or hiding another) must not start it, as
    // the lists stop scrolling while a search is typed.
    m_field->setFocusPolicy(Qt::ClickFocus);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; border-radius: 5px; padding-left: 2px; }"));
    // The magnifier at the start of the field.
    QPixmap glass(28, 28);
    glass.setDevicePixelRatio(2);
    glass.fill(Qt::transparent);
    {
        QPainter p(&glass);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(142, 142, 147), 1.4));
        p.drawEllipse(QRectF(2.5, 2.5, 7, 7));
        p.drawLine(QPointF(8.6, 8.6), QPointF(11.5, 11.5));
    }
    m_field->addAction(QIcon(glass), QLineEdit::LeadingPosition);
    // The magnifier says what the field is for; a placeholder, once given, says more.
    m_field->setAccessibleName(QStringLiteral("搜索"));
    m_cancel = new Button(this);
    m_cancel->setTitle(QStringLiteral("取消"));
    m_cancel->setTitleColor(QColor(0, 122, 255));
    m_cancel->setFontSize(16);
    m_cancel->hide();
    m_cancel->addTarget([this] {
        if (m_delegate) m_delegate->searchBarCancelButtonClicked(*this);
    });
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_settingText && m_delegate) m_delegate->searchBarTextDidChange(*this, t);
    });
    resize(320, 44);
    layoutBar();
}

SearchBar::SearchBar(const QRectF& frame, QWidget* parent) : SearchBar(parent) { setFrame(frame); }

SearchBar::~SearchBar() { m_field->setDelegate(nullptr); }

QString SearchBar::text() const { return m_field->text(); }

void SearchBar::setText(const QString& text)
{
    m_settingText = true;
    m_field->setText(text);
    m_settingText = false;
}

void SearchBar::setPlaceholder(const QString& text)
{
    m_field->setPlaceholderText(text);
    m_field->setAccessibleName(text.trimmed().isEmpty() ? QStringLiteral("搜索") : text);
}
QString SearchBar::placeholder() const { return m_field->placeholderText(); }

void SearchBar::setShowsCancelButton(bool shows, bool)
{
    m_showsCancel = shows;
    m_cancel->setVisible(shows);
    layoutBar();
}

bool SearchBar::becomeFirstResponder() { return m_field->becomeFirstResponder(); }
void SearchBar::resignFirstResponder() { m_field->resignFirstResponder(); }
bool SearchBar::isFirstResponder() const { return m_field->hasFocus(); }

void SearchBar::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    layoutBar();
}

void SearchBar::keyPressEvent(QKeyEvent* event)
{
    // Escape, which the field leaves alone, ends the search as the cancel button does: the
    // delegate hears it (the screen clears the search) and the field stops editing.
    if (event->key() != Qt::Key_Escape || !m_field->hasFocus()) return View::keyPressEvent(event);
    event->accept();
    if (event->isAutoRepeat()) return;
    if (m_delegate) m_delegate->searchBarCancelButtonClicked(*this);
    resignFirstResponder();
}

void SearchBar::layoutBar()
{
    const int cancelW = m_showsCancel ? 56 : 0;
    m_field->setGeometry(8, (height() - 28) / 2, width() - 16 - cancelW, 28);
    m_cancel->setGeometry(width() - cancelW - 4, 0, cancelW, height());
}

bool SearchBar::textFieldShouldBeginEditing(TextField&)
{
    return m_delegate ? m_delegate->searchBarShouldBeginEditing(*this) : true;
}

void SearchBar::textFieldDidBeginEditing(TextField&)
{
    if (m_delegate) m_delegate->searchBarTextDidBeginEditing(*this);
}

void SearchBar::textFieldDidEndEditing(TextField&)
{
    if (m_delegate) m_delegate->searchBarTextDidEndEditing(*this);
}

bool SearchBar::textFieldShouldReturn(TextField&)
{
    if (m_delegate) m_delegate->searchBarSearchButtonClicked(*this);
    return false;
}

}  // namespace platform
