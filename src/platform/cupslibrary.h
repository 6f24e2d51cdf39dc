#pragma once
// The CUPS library the system's printers use (inside platform only): its
// functions, loaded on the first printer query or job, and the queue's name
// and description as CUPS knows them.
#include <QByteArray>
#include <QString>

#include <cups/cups.h>
#include <cups/ppd.h>

#include "platform/modules.h"

namespace platform::printsystem {

// The CUPS functions the printers use. The library is loaded on the first
// printer query or job, not when the program starts: it brings the TLS,
// Kerberos and DNS-SD libraries with it. All null when it cannot be loaded.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
struct Cups {
    template <typename F> static F* function(const char* name) { return libraryFunction<F>("cups", "2", name); }
    decltype(&cupsGetPPD) getPPD = function<decltype(cupsGetPPD)>("cupsGetPPD");
    decltype(&ppdOpenFile) openPPD = function<decltype(ppdOpenFile)>("ppdOpenFile");
    decltype(&ppdClose) closePPD = function<decltype(ppdClose)>("ppdClose");
    decltype(&cupsPrintFile) printFile = function<decltype(cupsPrintFile)>("cupsPrintFile");
    // A job made first and its document sent later.
    decltype(&cupsCreateJob) createJob = function<decltype(cupsCreateJob)>("cupsCreateJob");
    decltype(&cupsStartDocument) startDocument = function<decltype(cupsStartDocument)>("cupsStartDocument");
    decltype(&cupsWriteRequestData) writeData = function<decltype(cupsWriteRequestData)>("cupsWriteRequestData");
    decltype(&cupsFinishDocument) finishDocument = function<decltype(cupsFinishDocument)>("cupsFinishDocument");
    decltype(&cupsCancelJob2) cancelJob = function<decltype(cupsCancelJob2)>("cupsCancelJob2");
    decltype(&cupsLastError) lastError = function<decltype(cupsLastError)>("cupsLastError");
    // The queue as a destination: its state and its driver's defaults.
    decltype(&cupsGetNamedDest) getDest = function<decltype(cupsGetNamedDest)>("cupsGetNamedDest");
    decltype(&cupsFreeDests) freeDests = function<decltype(cupsFreeDests)>("cupsFreeDests");
    decltype(&cupsGetOption) getOption = function<decltype(cupsGetOption)>("cupsGetOption");
    decltype(&cupsCopyDestInfo) copyDestInfo = function<decltype(cupsCopyDestInfo)>("cupsCopyDestInfo");
    decltype(&cupsFreeDestInfo) freeDestInfo = function<decltype(cupsFreeDestInfo)>("cupsFreeDestInfo");
    decltype(&cupsFindDestDefault) findDestDefault = function<decltype(cupsFindDestDefault)>("cupsFindDestDefault");
    decltype(&ippGetResolution) resolutionOf = function<decltype(ippGetResolution)>("ippGetResolution");
    // A request of the program's own: the jobs of a run.
    decltype(&httpAssembleURIf) assembleUri = function<decltype(httpAssembleURIf)>("httpAssembleURIf");
    decltype(&ippPort) port = function<decltype(ippPort)>("ippPort");
    decltype(&cupsUser) user = function<decltype(cupsUser)>("cupsUser");
    decltype(&ippNewRequest) newRequest = function<decltype(ippNewRequest)>("ippNewRequest");
    decltype(&ippAddString) addString = function<decltype(ippAddString)>("ippAddString");
    decltype(&ippAddStrings) addStrings = function<decltype(ippAddStrings)>("ippAddStrings");
    decltype(&ippAddInteger) addInteger = function<decltype(ippAddInteger)>("ippAddInteger");
    decltype(&ippAddBoolean) addBoolean = function<decltype(ippAddBoolean)>("ippAddBoolean");
    decltype(&cupsDoRequest) doRequest = function<decltype(cupsDoRequest)>("cupsDoRequest");
    decltype(&ippFirstAttribute) firstAttribute = function<decltype(ippFirstAttribute)>("ippFirstAttribute");
    decltype(&ippNextAttribute) nextAttribute = function<decltype(ippNextAttribute)>("ippNextAttribute");
    decltype(&ippGetName) nameOf = function<decltype(ippGetName)>("ippGetName");
    decltype(&ippGetGroupTag) groupOf = function<decltype(ippGetGroupTag)>("ippGetGroupTag");
    decltype(&ippGetInteger) integerOf = function<decltype(ippGetInteger)>("ippGetInteger");
    decltype(&ippFindAttribute) findAttribute = function<decltype(ippFindAttribute)>("ippFindAttribute");
    decltype(&ippGetBoolean) booleanOf = function<decltype(ippGetBoolean)>("ippGetBoolean");
    decltype(&ippGetString) stringOf = function<decltype(ippGetString)>("ippGetString");
    decltype(&ippDelete) deleteIpp = function<decltype(ippDelete)>("ippDelete");
    bool loaded() const { return getPPD && openPPD && closePPD && printFile && lastError; }
    bool twoStepLoaded() const { return createJob && startDocument && writeData && finishDocument && cancelJob; }
    bool requestsLoaded() const
    {
        return assembleUri && port && user && newRequest && addString && addStrings && addInteger && addBoolean
               && doRequest
               && firstAttribute && nextAttribute && nameOf && groupOf && integerOf && findAttribute && booleanOf
               && stringOf && deleteIpp;
    }
    bool destLoaded() const
    {
        return getDest && freeDests && getOption && copyDestInfo && freeDestInfo && findDestDefault && resolutionOf;
    }
};
#pragma GCC diagnostic pop

// The library's functions, loaded on the first call.
const Cups& cups();

// The queue's name as CUPS knows it, without an instance ("name/instance").
QByteArray queueName(const QString& printer);

// True when `status` says a request got no answer from the print service:
// it could not be reached, or the connection broke before the answer.
bool noAnswer(ipp_status_t status);

// The queue as CUPS describes it, freed when it goes; null when CUPS does
// not know it.
struct Destination {
    cups_dest_t* dest = nullptr;
    explicit Destination(const QString& printer);
    ~Destination();
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
};

} // namespace platform::printsystem
