import { FileSpreadsheet, Loader2 } from 'lucide-react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { FileDropZone } from '../../../core/components/FileDropZone';
import { MappingStep } from './MappingStep';
import { ResultsStep } from './ResultsStep';
import { useImport } from './useImport';

interface Props {
  orgId: string;
  /** Closes the dialog; the vehicle list reloads. */
  onClose: () => void;
}

/** "Import Vehicles": file, column mapping, processing, and correction of rejected rows. */
export function ImportDialog({ orgId, onClose }: Props) {
  const flow = useImport(orgId);
  const count = flow.loaded?.sheet.rows.length ?? 0;
  return (
    <DialogFrame title="Import Vehicles" onClose={onClose} width="max-w-5xl">
      {flow.step === 'upload' && (
        <div className="flex flex-col gap-3">
          <p className="text-sm text-muted-foreground">
            Upload an Excel or CSV file to bulk-register vehicles
          </p>
          <FileDropZone
            accept=".xlsx,.csv"
            inputLabel="Vehicle spreadsheet"
            disabled={flow.reading}
            onFile={(file) => void flow.choose(file)}
          >
            {flow.reading ? (
              <Loader2
                className="h-8 w-8 animate-spin text-muted-foreground motion-reduce:animate-none"
                aria-hidden
              />
            ) : (
              <FileSpreadsheet className="h-8 w-8 text-muted-foreground" aria-hidden />
            )}
            <span className="font-medium">
              {flow.reading ? 'Reading file...' : 'Drop your Excel or CSV file here'}
            </span>
            <span className="text-xs text-muted-foreground">
              or click to browse — .xlsx and .csv supported, no row limit
            </span>
          </FileDropZone>
          {flow.error !== null && (
            <p role="alert" className="text-sm text-destructive">
              {flow.error}
            </p>
          )}
        </div>
      )}
      {flow.step === 'mapping' && flow.loaded !== null && (
        <MappingStep
          sheet={flow.loaded.sheet}
          mapping={flow.mapping}
          error={flow.error}
          onChange={flow.setMapping}
          onCancel={onClose}
          onImport={() => void flow.run()}
        />
      )}
      {flow.step === 'processing' && (
        <div role="status" className="flex flex-col items-center gap-2 py-10 text-center">
          <Loader2
            className="h-8 w-8 animate-spin text-muted-foreground motion-reduce:animate-none"
            aria-hidden
          />
          <p className="font-medium">{`Processing ${count.toLocaleString()} rows...`}</p>
          <p className="text-sm text-muted-foreground">Validating and importing vehicles</p>
        </div>
      )}
      {flow.step === 'results' && flow.result !== null && (
        <ResultsStep
          key={flow.round}
          result={flow.result}
          imported={flow.imported}
          error={flow.error}
          onResubmit={flow.resubmit}
          onDone={onClose}
        />
      )}
    </DialogFrame>
  );
}
