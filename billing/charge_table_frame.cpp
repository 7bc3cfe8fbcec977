/*
 * Builds the billing screen's figures as one grid of labels. Each row has a description, then a
 * symbol and an amount for net, tax and total, and showBill fills them from a Bill. Every symbol
 * label is listed in m_symbols so setMoneySymbol can reach them all. showAmount sets an amount and
 * its symbol together, so a blank amount gets a blank symbol. Widgets are made once in the
 * constructor, and afterwards only texts and visibility change. setMoneySymbol writes the symbol
 * beside every amount, blank ones too, so it must come before showBill to keep blank rows bare.
 */
#include "billing/charge_table_frame.h"

#include "billing/bill.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace rw {

namespace {

// The grid's column order; ColumnCount, 7, is the number of columns and sizes the rule's span.
enum Column { Desc, NetSym, Net, TaxSym, Tax, TotalSym, Total, ColumnCount };

QString chargeName(int k)
{
    // The first three keep the capitals they have always had.
    return k <= 3 ? QStringLiteral("lblCHARGES%1").arg(k) : QStringLiteral("lblCharges%1").arg(k);
}

// Labels made here are not listed in m_symbols, so setMoneySymbol never touches a caption.
QLabel* caption(QWidget* parent, const char* text, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

}  // namespace

ChargeTableFrame::ChargeTableFrame(QWidget* parent) : QFrame(parent)
{
    setObjectName("ChargeTable");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    // Only the description column stretches, so it takes all spare width; the amount columns keep
    // at least 80 and the symbol columns at least 24.
    grid->setColumnStretch(Desc, 1);
    for (int c : {Net, Tax, Total})
        grid->setColumnMinimumWidth(c, 80);
    for (int c : {NetSym, TaxSym, TotalSym})
        grid->setColumnMinimumWidth(c, 24);

    int r = 0;
    grid->addWidget(caption(this, "Prev. Balance "), r, Desc, Qt::AlignRight);
    grid->addWidget(symbol(), r, NetSym);
    m_prevBalance = amount("lblPrevBal");
    grid->addWidget(m_prevBalance, r, Net);
    // The caption spans TaxSym and Tax so that it ends just before the total column's symbol.
    grid->addWidget(caption(this, "Since Paid"), r, TaxSym, 1, 2, Qt::AlignRight);
    grid->addWidget(symbol(), r, TotalSym);
    m_sincePaid = amount("SincePaidLbl");
    grid->addWidget(m_sincePaid, r, Total);
    // Charged since the last bill: captioned only when there is such a charge; the row keeps
    // its room either way.
    ++r;
    m_lateFeesCaption = caption(this, "");
    grid->addWidget(m_lateFeesCaption, r, Desc, Qt::AlignRight);
    m_lateFeesSymbol = symbol();
    grid->addWidget(m_lateFeesSymbol, r, NetSym);
    m_lateFeesSince = amount("lblLateFeesSince");
    grid->addWidget(m_lateFeesSince, r, Net);
    m_otherChargesCaption = caption(this, "");
    grid->addWidget(m_otherChargesCaption, r, TaxSym, 1, 2, Qt::AlignRight);
    m_otherChargesSymbol = symbol();
    grid->addWidget(m_otherChargesSymbol, r, TotalSym);
    m_otherChargesSince = amount("lblOtherChargesSince");
    grid->addWidget(m_otherChargesSince, r, Total);
    grid->setRowMinimumHeight(r, m_sincePaid->sizeHint().height());
    // The `++r` inside the call moves on to a 10-high spacer row before the next `++r` starts the
    // headings.
    grid->setRowMinimumHeight(++r, 10);

    ++r;
    auto* netHeading = caption(this, "Net", true);
    // Starts empty; setTaxName gives it the tax's name.
    m_taxHeading = caption(this, "", true);
    m_taxHeading->setObjectName("lblTax");
    auto* totalHeading = caption(this, "Total", true);
    grid->addWidget(netHeading, r, Net, Qt::AlignRight);
    grid->addWidget(m_taxHeading, r, Tax, Qt::AlignRight);
    grid->addWidget(totalHeading, r, Total, Qt::AlignRight);

    for (int k = 1; k <= 7; ++k) {
        ++r;
        // Charge k lives in m_rows[k - 1], so m_rows[0] is charge 1.
        Row& row = m_rows[static_cast<std::size_t>(k - 1)];
        row.description = new QLabel(this);
        row.description->setObjectName(QStringLiteral("lblDescription%1").arg(k));
        row.netSymbol = symbol();
        row.net = amount(chargeName(k));
        row.taxSymbol = symbol();
        row.tax = amount(QStringLiteral("lblPercent%1").arg(k));
        row.totalSymbol = symbol();
        row.total = amount(QStringLiteral("lblTOTAL%1").arg(k));
        grid->addWidget(row.description, r, Desc);
        grid->addWidget(row.netSymbol, r, NetSym);
        grid->addWidget(row.net, r, Net);
        grid->addWidget(row.taxSymbol, r, TaxSym);
        grid->addWidget(row.tax, r, Tax);
        grid->addWidget(row.totalSymbol, r, TotalSym);
        grid->addWidget(row.total, r, Total);
    }

    ++r;
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    // Spans from NetSym to the last column, 7 - 1 = 6 columns, leaving the description column
    // without a rule.
    grid->addWidget(line, r, NetSym, 1, ColumnCount - NetSym);
    ++r;
    // The totals row has no amount in the Total column, only the net and tax totals.
    grid->addWidget(caption(this, "Total       ", true), r, Desc, Qt::AlignRight);
    grid->addWidget(symbol(), r, NetSym);
    m_chargesTotal = amount("lblChargesTotal");
    grid->addWidget(m_chargesTotal, r, Net);
    m_taxTotalSymbol = symbol();
    grid->addWidget(m_taxTotalSymbol, r, TaxSym);
    m_taxTotal = amount("lblTaxTotal");
    grid->addWidget(m_taxTotal, r, Tax);
    grid->setRowMinimumHeight(++r, 10);

    ++r;
    grid->addWidget(caption(this, "Net Charges  "), r, TaxSym, 1, 2, Qt::AlignRight);
    grid->addWidget(symbol(), r, TotalSym);
    m_netCharges = amount("lblGROSS_TOTAL2");
    grid->addWidget(m_netCharges, r, Total);
    ++r;
    m_netTaxCaption = caption(this, "Tax  ");
    grid->addWidget(m_netTaxCaption, r, TaxSym, 1, 2, Qt::AlignRight);
    // The net tax row has no symbol label, so it never shows the money symbol.
    m_netTax = amount("lblTAX_TOTAL2");
    grid->addWidget(m_netTax, r, Total);
    ++r;
    grid->addWidget(caption(this, "Amount Due ", true), r, TaxSym, 1, 2, Qt::AlignRight);
    grid->addWidget(symbol(), r, TotalSym);
    // A read-only, bold line edit instead of a label, at most 100 wide.
    m_amountDue = new QLineEdit(this);
    m_amountDue->setObjectName("txtAmountDue");
    m_amountDue->setReadOnly(true);
    m_amountDue->setAlignment(Qt::AlignRight);
    m_amountDue->setMaximumWidth(100);
    QFont bold = m_amountDue->font();
    bold.setBold(true);
    m_amountDue->setFont(bold);
    grid->addWidget(m_amountDue, r, Total);
}

QLabel* ChargeTableFrame::amount(const QString& name)
{
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel* ChargeTableFrame::symbol()
{
    auto* l = new QLabel(this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);  // kept apart from the amount before
    // Every symbol label is listed here, so setMoneySymbol reaches even those later blanked by
    // showAmount.
    m_symbols.append(l);
    return l;
}

void ChargeTableFrame::setMoneySymbol(const QString& symbol)
{
    // Kept for later showAmount calls; every symbol is set at once, even beside blank amounts,
    // until the next showBill blanks them again.
    m_symbol = symbol;
    for (QLabel* l : m_symbols)
        l->setText(symbol);
}

void ChargeTableFrame::setTaxName(const QString& name) { m_taxHeading->setText(name); }

void ChargeTableFrame::setTaxColumnShown(bool shown)
{
    // Hides the tax column, the tax totals and each charge row's total symbol. The Since Paid, Net
    // Charges and Amount Due symbols in that column stay.
    m_taxHeading->setVisible(shown);
    for (Row& row : m_rows) {
        row.taxSymbol->setVisible(shown);
        row.tax->setVisible(shown);
        row.totalSymbol->setVisible(shown);
    }
    m_taxTotal->setVisible(shown);
    m_taxTotalSymbol->setVisible(shown);
    m_netTax->setVisible(shown);
    m_netTaxCaption->setVisible(shown);
}

void ChargeTableFrame::showAmount(QLabel* symbol, QLabel* amount, const std::string& text)
{
    amount->setText(QString::fromStdString(text));
    // A blank amount shows no symbol either.
    symbol->setText(text.empty() ? QString() : m_symbol);
}

void ChargeTableFrame::showBill(const Bill& bill)
{
    for (int k = 1; k <= 7; ++k) {
        Row& row = m_rows[static_cast<std::size_t>(k - 1)];
        // Bill lines count from 1, so charge k reads Lines[k] and Lines[0] is never shown here.
        const auto& line = bill.Lines[static_cast<std::size_t>(k)];
        row.description->setText(QString::fromStdString(line.Description));
        showAmount(row.netSymbol, row.net, line.Net.shown());
        showAmount(row.taxSymbol, row.tax, line.Tax.shown());
        showAmount(row.totalSymbol, row.total, line.Total.shown());
    }
    // Set without showAmount, so their symbols keep whatever setMoneySymbol gave them, even beside
    // a blank amount.
    m_prevBalance->setText(QString::fromStdString(bill.PrevBalance.shown()));
    m_sincePaid->setText(QString::fromStdString(bill.SincePaid.shown()));
    const auto rows = chargedSinceRows(bill);
    const auto since = [this](QLabel* caption, QLabel* symbol, QLabel* amount,
                              const ChargedSinceRow& row) {
        // A row charging nothing clears its caption, symbol and amount; any other amount, a
        // negative one included, shows all three.
        const bool shown = row.charged != Cents();
        caption->setText(shown ? QString(row.caption) : QString());
        showAmount(symbol, amount, shown ? shownAmount(row.charged) : std::string());
    };
    since(m_lateFeesCaption, m_lateFeesSymbol, m_lateFeesSince, rows[0]);
    since(m_otherChargesCaption, m_otherChargesSymbol, m_otherChargesSince, rows[1]);
    // The totals go through shownAmount on their cents, while the charge rows use each amount's
    // own shown().
    m_chargesTotal->setText(QString::fromStdString(shownAmount(bill.ChargesTotal)));
    m_taxTotal->setText(QString::fromStdString(shownAmount(bill.TaxTotal)));
    m_netCharges->setText(QString::fromStdString(shownNetCharges(bill)));
    m_netTax->setText(QString::fromStdString(shownNetChargesTax(bill)));
    m_amountDue->setText(QString::fromStdString(shownAmount(bill.AmountDue)));
}

}  // namespace rw
