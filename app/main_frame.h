#pragma once
// The property window's frame: its menus for the screens that exist so far. The property
// register itself fills this window later; until then it shows no property data.

#include <QMainWindow>

namespace rw {

class Prompter;
struct Session;

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    MainFrame(Session& session, Prompter& prompter, QWidget* parent = nullptr);

signals:
    void backupRequested();
    void restoreRequested();
    void configureRequested();
    void aboutRequested();

private:
    Session& m_session;
    Prompter& m_prompter;
};

}  // namespace rw
