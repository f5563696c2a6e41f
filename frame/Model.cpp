/*
 * Keeps a model's settings and parameter and passes redraw requests on to the linked view.
 */
#include "frame/Model.h"

void Model::init(Settings* settings, uint32_t parameter) {
    parameter_ = parameter;
    settings_ = settings;
    reset();
}

void Model::requestRedraw(uint32_t flags, RedrawParam parameter) {
    if (view_)
        view_->redraw(flags, parameter);
}
