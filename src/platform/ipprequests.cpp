#include "platform/ipprequests.h"

#include "platform/cupslibrary.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>

namespace platform::printsystem {
namespace {

// A request about the printer's queue, as this program's user, or null
// when the queue's address cannot be made. cupsDoRequest frees it.
ipp_t* queueRequest(ipp_op_t operation, const QString& printer)
{
    const Cups& c = cups();
    char uri[HTTP_MAX_URI];
    if (c.assembleUri(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", c.port(), "/printers/%s",
                      queueName(printer).constData())
        < HTTP_URI_STATUS_OK)
        return nullptr;
    ipp_t* request = c.newRequest(operation);
    c.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    c.addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, c.user());
    return request;
}

// The answer to `request` (freed here), asked for the attributes `wanted`;
// null when it failed, with `status` the reason and `answered` whether the
// service said anything at all.
ipp_t* ask(ipp_t* request, std::initializer_list<const char*> wanted, ipp_status_t& status, bool& answered)
{
    const Cups& c = cups();
    c.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(wanted.size()), nullptr,
                 wanted.begin());
    ipp_t* answer = c.doRequest(CUPS_HTTP_DEFAULT, request, "/"); // frees the request
    status = c.lastError();
    answered = answer || !noAnswer(status);
    if (answer && status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return answer;
    c.deleteIpp(answer);
    return nullptr;
}

// Walks the jobs of `answer`, each a group of its own: `take` sees each
// attribute of a job by its name, and `end` runs as each job's group ends.
void forEachJob(ipp_t* answer, const std::function<void(const char* name, ipp_attribute_t* attribute)>& take,
                const std::function<void()>& end)
{
    const Cups& c = cups();
    for (ipp_attribute_t* a = c.firstAttribute(answer); a; a = c.nextAttribute(answer)) {
        if (const char* name = c.nameOf(a); !name)
            end();
        else if (c.groupOf(a) == IPP_TAG_JOB)
            take(name, a);
    }
    end(); // the last group has no separator after it
}

} // namespace

Presence queuePresence(const QString& printer)
{
    const Cups& c = cups();
    if (!c.loaded() || !c.requestsLoaded())
        return Presence::Absent;
    ipp_t* request = queueRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, printer);
    if (!request)
        return Presence::Absent;
    c.addString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state");
    ipp_t* answer = c.doRequest(CUPS_HTTP_DEFAULT, request, "/"); // frees the request
    const ipp_status_t status = c.lastError();
    c.deleteIpp(answer);
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return Presence::Present;
    return !answer && noAnswer(status) ? Presence::NoAnswer : Presence::Absent;
}

PrinterService::Acceptance queueAcceptance(const QString& printer)
{
    const Cups& c = cups();
    PrinterService::Acceptance acceptance;
    ipp_t* request = c.loaded() && c.requestsLoaded() ? queueRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, printer) : nullptr;
    if (!request)
        return acceptance;
    static const char* const wanted[] = {"printer-is-accepting-jobs", "printer-state-message"};
    c.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    ipp_t* answer = c.doRequest(CUPS_HTTP_DEFAULT, request, "/"); // frees the request
    if (answer && c.lastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (ipp_attribute_t* a = c.findAttribute(answer, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            acceptance.accepting = c.booleanOf(a, 0) != 0;
        ipp_attribute_t* message = c.findAttribute(answer, "printer-state-message", IPP_TAG_TEXT);
        if (!acceptance.accepting && message)
            acceptance.reason = QString::fromUtf8(c.stringOf(message, 0, nullptr)).trimmed();
    }
    c.deleteIpp(answer);
    return acceptance;
}

std::vector<JobInfo> queueJobInfos(const QString& printer, const std::vector<int>& jobs)
{
    const Cups& c = cups();
    std::vector<JobInfo> infos(jobs.size(), JobInfo{JobState::Gone, 0});
    if (!c.loaded() || !c.requestsLoaded() || jobs.empty())
        return infos;
    // Only the jobs from the oldest asked for on, and of each only its
    // number, state and time of making: a queue keeps the history of every
    // job it printed, and listing it whole costs more than painting a sheet.
    ipp_t* request = queueRequest(IPP_OP_GET_JOBS, printer);
    if (!request)
        return std::vector<JobInfo>(jobs.size());
    c.addString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    c.addInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "first-job-id",
                 std::max(1, *std::min_element(jobs.begin(), jobs.end())));
    ipp_status_t status{};
    bool answered = false;
    ipp_t* answer = ask(request, {"job-id", "job-state", "time-at-creation"}, status, answered);
    if (!answer) {
        // A queue that no longer exists took its jobs with it; any
        // other failure to ask says nothing about them yet.
        if (status != IPP_STATUS_ERROR_NOT_FOUND)
            std::fill(infos.begin(), infos.end(), JobInfo{});
        return infos;
    }
    // Each job is a group of its own: its number, state and time.
    const auto record = [&](int id, int state, qint64 created) {
        const auto at = std::find(jobs.begin(), jobs.end(), id);
        if (id <= 0 || state <= 0 || at == jobs.end())
            return;
        JobInfo& job = infos[size_t(at - jobs.begin())];
        job.created = created;
        switch (ipp_jstate_t(state)) {
        case IPP_JSTATE_COMPLETED: job.state = JobState::Completed; break;
        case IPP_JSTATE_CANCELED:
        case IPP_JSTATE_ABORTED: job.state = JobState::Failed; break;
        case IPP_JSTATE_PROCESSING: job.state = JobState::Printing; break;
        default: job.state = JobState::Pending; break;
        }
    };
    int id = 0, state = 0;
    qint64 created = 0;
    forEachJob(
        answer,
        [&](const char* name, ipp_attribute_t* a) {
            if (std::strcmp(name, "job-id") == 0)
                id = c.integerOf(a, 0);
            else if (std::strcmp(name, "job-state") == 0)
                state = c.integerOf(a, 0);
            else if (std::strcmp(name, "time-at-creation") == 0)
                created = c.integerOf(a, 0);
        },
        [&] {
            record(id, state, created);
            id = state = 0;
            created = 0;
        });
    c.deleteIpp(answer);
    return infos;
}

QByteArray jobUuid(const QString& name)
{
    return name.isEmpty() ? QByteArray() : "urn:uuid:" + name.toLatin1();
}

JobCounter::Made queueJobMadeAs(const QString& printer, const QByteArray& uuid)
{
    const Cups& c = cups();
    ipp_t* request = c.loaded() && c.requestsLoaded() && !uuid.isEmpty() ? queueRequest(IPP_OP_GET_JOBS, printer)
                                                                          : nullptr;
    if (!request)
        return {};
    c.addString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    c.addBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
    ipp_status_t status{};
    bool answered = false;
    ipp_t* answer = ask(request, {"job-id", "job-uuid"}, status, answered);
    if (!answer)
        return {0, answered};
    // Each job: its number and its UUID.
    int found = 0, id = 0;
    bool same = false;
    forEachJob(
        answer,
        [&](const char* name, ipp_attribute_t* a) {
            if (std::strcmp(name, "job-id") == 0) {
                id = c.integerOf(a, 0);
            } else if (std::strcmp(name, "job-uuid") == 0) {
                const char* value = c.stringOf(a, 0, nullptr);
                same = value && uuid == value;
            }
        },
        [&] {
            if (found == 0 && same)
                found = id;
            id = 0;
            same = false;
        });
    c.deleteIpp(answer);
    return {std::max(found, 0), true};
}

JobCounter::Documents queueJobDocuments(const QString& printer, int id)
{
    using Documents = JobCounter::Documents;
    const Cups& c = cups();
    if (!c.loaded() || !c.requestsLoaded() || id <= 0)
        return Documents::Unknown;
    ipp_t* request = queueRequest(IPP_OP_GET_JOB_ATTRIBUTES, printer);
    if (!request)
        return Documents::Unknown;
    c.addInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ipp_status_t status{};
    bool answered = false;
    ipp_t* answer = ask(request, {"job-state", "number-of-documents"}, status, answered);
    if (!answer)
        return answered ? Documents::Unknown : Documents::NoAnswer;
    ipp_attribute_t* state = c.findAttribute(answer, "job-state", IPP_TAG_ENUM);
    ipp_attribute_t* documents = c.findAttribute(answer, "number-of-documents", IPP_TAG_INTEGER);
    Documents held = Documents::Unknown;
    // Only a job still waiting to print can be waiting for its document;
    // one that printed or ended had what it had.
    if (state && documents && c.integerOf(state, 0) <= IPP_JSTATE_STOPPED && c.integerOf(state, 0) != IPP_JSTATE_PROCESSING)
        held = c.integerOf(documents, 0) > 0 ? Documents::Whole : Documents::Missing;
    else if (state)
        held = Documents::Whole;
    c.deleteIpp(answer);
    return held;
}

} // namespace platform::printsystem
