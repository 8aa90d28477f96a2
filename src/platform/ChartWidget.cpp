/*
 * Paints the widget's own chart model over its whole rectangle at every paint event.
 */
#include "platform/ChartWidget.h"

#include <QPainter>

namespace platform {

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintChart(painter, model_, QRectF(rect()));
}

}  // namespace platform
