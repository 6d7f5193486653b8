/*
 * Shows one page of a report document in a scroll area. ReportPageWidget is the scrolled widget
 * and asks the viewer for the document, the current page and the scale each time it paints. Every
 * navigation call ends in showPage, and zoom, dead-space and resize changes end in relayout, which
 * sizes the page widget from pageSize() times scale() plus the dead space.
 */
#include "platform/report/ReportViewer.h"

#include <QCoreApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include "platform/report/ReportDocument.h"

namespace zerva::report {

// The page on its dead space: draws the recorded page at the viewer's scale.
class ReportPageWidget : public QWidget {
public:
    explicit ReportPageWidget(ReportViewer *viewer) : QWidget(viewer), m_viewer(viewer) {}

    QSizeF pageSize() const
    {
        const ReportDocument *d = m_viewer->document();
        if (!d)
            return {};
        return QSizeF(d->layout().pageWidth(), d->layout().pageHeight()) * ReportDocument::kScreenPixelsPerMm;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const ReportDocument *d = m_viewer->document();
        const int page = m_viewer->absolutePageNo() - 1;
        if (!d || page < 0)
            return;
        const double s = m_viewer->scale();
        const QSizeF size = pageSize() * s;
        // Centres the page when the widget is wider than it, but never closer to the left edge
        // than the dead space; e.g. width 1000, scaled page 600, dead space 30 gives left 200.
        const double left = std::max(double(m_viewer->deadSpace()), (width() - size.width()) / 2);
        const double top = m_viewer->deadSpace();
        painter.fillRect(QRectF(QPointF(left, top), size), palette().color(QPalette::Window).lightness() > 128
                                                            ? QColor(Qt::white) : palette().color(QPalette::Base));
        painter.translate(left, top);
        painter.scale(s, s);
        painter.drawPicture(0, 0, d->picture(page));
    }

private:
    ReportViewer *m_viewer;
};

ReportViewer::ReportViewer(QWidget *parent)
    : QScrollArea(parent), m_pageWidget(new ReportPageWidget(this))
{
    setWidget(m_pageWidget);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setDocument(std::shared_ptr<const ReportDocument> document)
{
    m_document = std::move(document);
    // With -1 the first page always counts as a change, so pageChanged is emitted for the new
    // document unless it has no pages.
    m_page = -1;
    showPage(0);
}

int ReportViewer::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

void ReportViewer::firstPage() { showPage(0); }
void ReportViewer::priorPage() { showPage(m_page - 1); }
void ReportViewer::nextPage() { showPage(m_page + 1); }
void ReportViewer::lastPage() { showPage(pageCount() - 1); }
void ReportViewer::gotoPage(int pageNo) { showPage(pageNo - 1); }

void ReportViewer::showPage(int index)
{
    const int count = pageCount();
    // With no pages the index becomes -1 and absolutePageNo() gives 0; otherwise it is clamped,
    // e.g. nextPage on the last of 5 pages asks for index 5 and stays at 4.
    const int page = count == 0 ? -1 : std::clamp(index, 0, count - 1);
    const bool changed = page != m_page;
    m_page = page;
    relayout();
    m_pageWidget->update();
    if (count > 0)
        setStatus(QCoreApplication::translate("zerva::report", "Página %1 de %2").arg(m_page + 1).arg(count));
    else
        setStatus(QCoreApplication::translate("zerva::report", "Nenhuma página"));
    if (changed)
        emit pageChanged();
}

void ReportViewer::setZoomSetting(Zoom zoom)
{
    m_zoom = zoom;
    relayout();
}

void ReportViewer::setZoomPercentage(int percentage)
{
    m_percentage = std::max(1, percentage);
    m_zoom = Zoom::Percentage;
    relayout();
}

void ReportViewer::setDeadSpace(int pixels)
{
    m_deadSpace = std::max(0, pixels);
    relayout();
}

double ReportViewer::scale() const
{
    const QSizeF page = m_pageWidget->pageSize();
    if (page.isEmpty())
        return 1.0;
    const QSize room = viewport()->size() - QSize(2 * m_deadSpace, 2 * m_deadSpace);
    switch (m_zoom) {
    case Zoom::PageWidth:
        // Subtracts a vertical scroll bar's width whether or not one shows; e.g. viewport 860 and
        // dead space 30 leave 800, minus a 20-pixel bar gives 780 divided by the page width. The
        // 0.05 floor keeps a tiny viewport from giving a zero or negative scale.
        return std::max(0.05, (room.width() - verticalScrollBar()->sizeHint().width()) / page.width());
    case Zoom::WholePage:
        return std::max(0.05, std::min(room.width() / page.width(), room.height() / page.height()));
    case Zoom::Percentage:
        break;
    }
    return m_percentage / 100.0;
}

void ReportViewer::relayout()
{
    const QSizeF page = m_pageWidget->pageSize() * scale();
    // At least as wide as the viewport, so paintEvent can centre the page; the height is the
    // scaled page plus the dead space above and below.
    const QSize size(std::max(viewport()->width(), int(std::ceil(page.width())) + 2 * m_deadSpace),
                     int(std::ceil(page.height())) + 2 * m_deadSpace);
    m_pageWidget->resize(size);
    m_pageWidget->update();
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Page-width and whole-page scales depend on the viewport size.
    relayout();
}

void ReportViewer::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

} // namespace zerva::report
