#pragma once

#include <QPushButton>

// A push button with a text tag. Its caption is shown as written (an "&" is
// an ampersand, never a keyboard mnemonic) and wraps at spaces when it is
// wider than the button.
class CommandButton : public QPushButton {
public:
    explicit CommandButton(QWidget* parent);

    void setCaption(const QString& caption);
    const QString& caption() const { return m_caption; }
    const QString& tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showCaption();

    QString m_caption;
    QString m_tag;
};
