#pragma once
// ReportViewer: the pages of a report document on the screen, one page at a time in a scroll
// box, with page navigation, zoom (page width, whole page, a percentage), the scroll bars the
// preview's keys drive, and signals when the page or the status changes. Pages are drawn
// from the document's recorded pictures, so turning a page redraws nothing of the report.
#include <QScrollArea>
#include <memory>

namespace zerva::report {

class ReportDocument;
class ReportPageWidget;

class ReportViewer : public QScrollArea {
    Q_OBJECT
public:
    enum class Zoom { PageWidth, WholePage, Percentage };

    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    void setDocument(std::shared_ptr<const ReportDocument> document);
    const ReportDocument *document() const { return m_document.get(); }
    int pageCount() const;
    int absolutePageNo() const { return m_page + 1; }   // 1-based; 0 without pages

    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void gotoPage(int pageNo);   // 1-based, kept within the document's pages

    Zoom zoomSetting() const { return m_zoom; }
    void setZoomSetting(Zoom zoom);
    int zoomPercentage() const { return m_percentage; }
    void setZoomPercentage(int percentage);   // and the setting becomes Percentage
    double scale() const;                      // screen pixels per 96-dpi page pixel

    // Space around the page, in pixels.
    int deadSpace() const { return m_deadSpace; }
    void setDeadSpace(int pixels);

    QString status() const { return m_status; }

signals:
    void pageChanged();
    void statusChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPage(int index);
    void relayout();
    void setStatus(const QString &status);

    std::shared_ptr<const ReportDocument> m_document;
    ReportPageWidget *m_pageWidget;
    int m_page = -1;
    Zoom m_zoom = Zoom::PageWidth;
    int m_percentage = 100;
    int m_deadSpace = 30;
    QString m_status;
};

} // namespace zerva::report
