#pragma once
// A widget that shows a ChartModel. The owner changes the model in place and
// calls update(); the widget keeps no state of its own besides the model.

#include "platform/Chart.h"

#include <QWidget>

namespace platform {

class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);

    ChartModel& model() { return model_; }
    const ChartModel& model() const { return model_; }
    // Series i of the model; throws std::out_of_range beyond the last one.
    ChartSeries& series(int i) { return model_.series.at(static_cast<std::size_t>(i)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartModel model_;
};

}  // namespace platform
