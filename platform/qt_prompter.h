#pragma once
#include "platform/prompter.h"

class QWidget;

namespace rw {

// Shows each question as a modal QMessageBox over the given parent window.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

protected:
    Answer present(const Question& question) override;

private:
    QWidget* m_parent;
};

}  // namespace rw
