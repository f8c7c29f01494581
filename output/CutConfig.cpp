/*
 * Sets the cutter record's defaults, reads and writes its fixed-size name field, and looks up
 * model names in the list held by the device store.
 */
#include "output/CutConfig.h"

#include <cstring>

#include "output/DeviceStore.h"
#include "output/PlotterConfig.h"

void CUTCONFIG::Init()
{
    // Every byte, name and padding included, starts at zero; the assignments after it are the
    // defaults that are not zero.
    std::memset(this, 0, sizeof *this);
    m_nLanguage = PLOT_LANGUAGE_HPGL;
    m_fFactorX = 1.0f;
    m_fFactorY = 1.0f;
    m_nResolution = 1016;
    m_nDrawTool = 1;
    m_nCutTool = 2;
    m_fKnifeExtend = 1.0f;
    m_bSeparateCut = 1;
    m_bCutSew = 1;
}

wxString CUTCONFIG::GetName() const
{
    return FieldText(m_szName, sizeof m_szName);
}

void CUTCONFIG::SetName(const wxString& name)
{
    SetFieldText(m_szName, sizeof m_szName, name);
}

wxString CUTCONFIG::GetModelString(int model) const
{
    const wxArrayString models = GetModels();
    if (models.empty())
        return wxS("0x0");
    // An index outside the list falls back to the first model; with three models, index 5 gives
    // models[0].
    if (model < 0 || size_t(model) >= models.size())
        model = 0;
    return models[size_t(model)];
}

wxArrayString CUTCONFIG::GetModels()
{
    // The list is fetched from the store on each call, so lookups follow the store's current
    // models.
    return CDeviceStore::Get().CutModels();
}
