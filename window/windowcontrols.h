/*
 * Implements the abstract controls of the form on top of real widgets, so code written against
 * those interfaces needs no widget types. Nested adapters stand between the two, stored by value
 * here and handed out as references to their interfaces. Such a reference is good for as long as
 * this object lives. The adapters own no widget.
 */
#pragma once

#include "formcontrols.h"
#include "formwindow.h"

#include <array>

// The form's controls as the window's widgets: each operation is the
// widget's own, or the few lines that make it one.
class WindowControls final : public FormControls {
public:
    explicit WindowControls(FormWindow& window);

    void setCaption(const QString& caption) override;
    LabelControl& label() override { return m_label; }
    // Numbers start at 1, so command(3) reads element 2. Both 0, which wraps to a huge index, and
    // 4 make at() throw std::out_of_range.
    CommandControl& command(int number) override { return m_commands.at(number - 1); }
    // Takes 1 to 4 and throws outside them in the same way.
    OptionControl& option(int number) override { return m_options.at(number - 1); }
    void showInformation(const QString& title, const QString& text) override;
    void close() override;
    void afterQuestionLaidOut(std::function<void()> then) override;

private:
    class Label1 final : public LabelControl {
    public:
        explicit Label1(Label& label);
        void setCaption(const QString& caption) override;
        void setWordWrap(bool on) override;
        void setAutoSize(bool on) override;
        float top() const override;
        int height() override;

    private:
        Label& m_label;
    };

    class Command final : public CommandControl {
    public:
        Command(FormWindow& window, int number);
        void setCaption(const QString& caption) override;
        void setEnabled(bool enabled) override;
        QString tag() const override;
        void setTag(const QString& tag) override;
        void onClick(std::function<void()> handler) override;

    private:
        // Kept beside the button because click handlers are registered with the window.
        FormWindow& m_window;
        CommandButton& m_button;
    };

    class Option final : public OptionControl {
    public:
        Option(FormWindow& window, int number);
        void setCaption(const QString& caption) override;
        QString caption() const override;
        void setVisible(bool visible) override;
        void clearSelection() override;
        void setTop(float top) override;
        float top() const override;
        int height() const override;
        void onClick(std::function<void()> handler) override;

    private:
        FormWindow& m_window;
        OptionButton& m_button;
    };

    FormWindow& m_window;
    Label1 m_label;
    // The adapters have no default constructor, so enlarging an array without adding its
    // initialiser in the constructor does not compile. Their reference members also rule out
    // assigning one adapter to another.
    std::array<Command, 3> m_commands;
    std::array<Option, 4> m_options;
};
