#pragma once
// The top of the billing screen: the letterhead as it will print (the four heading lines
// in their own fonts and the bill title) and, when the logo prints, a note in its place.

#include <QFrame>

class QLabel;

namespace rw {

struct LandlordRecord;

class LetterheadPreviewFrame : public QFrame {
    Q_OBJECT
public:
    explicit LetterheadPreviewFrame(QWidget* parent = nullptr);

    void showSettings(const LandlordRecord& settings);

private:
    QLabel* m_lines[4];
    QLabel* m_title;
    QLabel* m_logoNote;
};

}  // namespace rw
