#include "garvel/garment/Garment.h"

#include "garvel/history/ActionList.h"

CGarment::CGarment() : m_history(new CActionList(this))
{
}

CGarment::~CGarment() = default;
