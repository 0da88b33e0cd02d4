#pragma once
// Stand-in for the chart control class that a chart grid is given. The grid
// keeps the pointer and never calls it, so the class carries no behaviour.
class LVbxVtChChart {
public:
    virtual ~LVbxVtChChart() = default;
};
